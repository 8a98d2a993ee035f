/*
 * Runs the workshop order window, where a new order is typed in and stored, or a stored one is
 * loaded, changed and concluded. The widgets are built first, then Form_Load reads the sections
 * and lists and leaves a blank order with a proposed number. On saving, Orden gathers the widgets
 * into one structure, which goes to NuevaOrden or to taller::GuardarOrden depending on
 * pblOrdenCargada. The enabled state of btnAceptar is shared state as well: once disabled, the
 * order counts as stored or concluded, and the menu, F10 and Reabrir go by it. Inicio resets all
 * this before another order is loaded.
 */
#include "workshop/frmOrdenServicio.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "posting/PosteoSql.h"
#include "purchasing/DocumentoPlantilla.h"
#include "search/frmLista.h"
#include "shell/PantallasMenu.h"
#include "ui/CampoNumero.h"
#include "ui/EntradasDialogo.h"
#include "ui/GridLineas.h"
#include "ui/MarcoDocumento.h"
#include "ui/Pantalla.h"
#include "ui/TextoLayout.h"
#include "ui/RegistroFormularios.h"
#include "schema/Esquema.h"
#include "ui/frmMenu.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zelbo::taller {

namespace {

// Besides being the window title, this is the key under which the remembered document, workshop
// and layout are read, so changing the text loses sight of the settings already kept.
const QString kCaption = QStringLiteral("Orden de Servicio");
const QString kTitulo = QStringLiteral("Ordenes de Servicio");

} // namespace

// Form_Load has to come last: it fills, resets and focuses widgets that the build steps create.
frmOrdenServicio::frmOrdenServicio(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmOrdenServicio"));
    setWindowTitle(kCaption);
    resize(900, 640);
    construirEncabezado();
    construirLineas();
    construirSecciones();
    PrepararPantalla(this);
    Form_Load();
}

frmOrdenServicio::~frmOrdenServicio() = default;

void frmOrdenServicio::construirEncabezado()
{
    dcbDocRg = Control<QComboBox>(this, "dcbDocRg", "1,3,Documento,0");
    txtDocRg = Control<QLineEdit>(this, "txtDocRg", "1,3,NDoc,0");
    CampoNumeroDocumento(txtDocRg, QStringLiteral("Número de documento"));
    dtpFecha = Control<QDateEdit>(this, "dtpFecha", "1,3,Fecha,0;1,34,dd/mm/yy,0");
    dtpFechaE = Control<QDateEdit>(this, "dtpFechaE", "1,3,Fecha Entrega,0;1,34,dd/mm/yy FE,0");
    for (QDateEdit* d : {dtpFecha, dtpFechaE}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    lblNombre = Rotulo(this, "lblNombre", QStringLiteral("Cliente"));
    txtCliente = Control<QLineEdit>(this, "txtCliente", "1,3,Cliente,0");
    txtNombres = Control<QLineEdit>(this, "txtNombres", "1,3,NomCliente,0");
    txtCodigo = Control<QLineEdit>(this, "txtCodigo", "1,3,Codigo,0");
    txtNit = Control<QLineEdit>(this, "txtNit", "1,3,Nit,0");
    txtDireccion = Control<QLineEdit>(this, "txtDireccion", "1,3,Dirección,0");
    txtTelefono = Control<QLineEdit>(this, "txtTelefono", "1,3,Tel,0");
    txtUsuario = Control<QLineEdit>(this, "txtUsuario", "1,3,Usuario,0");
    // These fields stay out of sight and serve as storage: MostrarCliente fills the client ones
    // and CargarOrden writes the user's name into txtUsuario.
    for (QLineEdit* e : {txtNombres, txtCodigo, txtNit, txtDireccion, txtTelefono, txtUsuario}) e->hide();
    txtProblema = Control<QLineEdit>(this, "txtProblema");
    txtObserv = Control<QLineEdit>(this, "txtObserv");
    // QLineEdit applies this limit to setText as well as to typing, so it also bounds the texts
    // that CargarOrden puts in.
    txtProblema->setMaxLength(2000);
    txtObserv->setMaxLength(2000);
    dcbOrigen = Control<QComboBox>(this, "dcbOrigen", "1,3,Origen,0");
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnCancelar = Boton(this, "btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    btnCargarOrdenS = Boton(this, "btnCargarOrdenS", QStringLiteral("..."), QStringLiteral("Carga una cotización (F8)"));
    lblCotizacion = Rotulo(this, "lblCotizacion", QString());
    btnExit = Boton(this, "btnExit", QStringLiteral("x"));
    btnMin = Boton(this, "btnMin", QStringLiteral("_"));
    btnPrint = Boton(this, "btnPrint", QStringLiteral("Imprimir"));
    chkQuib = Control<QCheckBox>(this, "chkQuib");
    // Needs chkQuib to exist already, and must itself exist before Form_Load, because choosing a
    // document there reads its layout through this object.
    documento_ = std::make_unique<compras::DocumentoPlantilla>(this, chkQuib);
    auto oculto = [this](const char* nombre, const char* tag) {
        auto* t = Control<QTableWidget>(this, nombre, tag);
        t->hide();
        return t;
    };
    mshDescrip = oculto("mshDescrip", "2,11,Descripcion Problema,0");
    mshObserv = oculto("mshObserv", "2,11,Observaciones,0");
    mshCliente = oculto("mshCliente", "2,11,Cliente,0");

    // Keys for these two widgets reach eventFilter before the widgets see them, which is how a
    // typed letter opens the client search instead of landing in the box.
    txtCliente->installEventFilter(this);
    dcbDocRg->installEventFilter(this);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so code that
    // selects a document or resets the window has to call dcbDocRg_Click itself.
    connect(dcbDocRg, &QComboBox::activated, this, [this] { dcbDocRg_Click(); });
    // textEdited is not emitted by setText, so writing the proposed number into the box does not
    // count as the user having typed one.
    connect(txtDocRg, &QLineEdit::textEdited, this, [this] { propuesta_.Editado(); });
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelar_Click(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { btnExit_Click(); });
    connect(btnMin, &QPushButton::clicked, this, [this] { showMinimized(); });
    connect(btnCargarOrdenS, &QPushButton::clicked, this, [this] { btnCargarOrdenS_Click(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrint_Click(); });
}

// Prepares the window in a fixed order: database structures, sections, one grid per section,
// reset, then the lists. A database error in the first part is shown and the window still opens,
// with whatever sections were read.
void frmOrdenServicio::Form_Load()
{
    try {
        // The workshop's own structures come with the first opening of an older database.
        for (const char* e : {"Tr_Datos", "Tr_Descripcion", "Tr_DetalleDatos", "ServiciosOrdenS", "OrdenesServicio"})
            if (!esquema::ExisteEstructura(QLatin1String(e))) {
                // The first structure found missing is enough to start the creation, so the loop
                // ends here.
                esquema::CrearEstructurasFaltantes(true);
                break;
            }
        secciones_ = LeerSecciones();
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.textoDosLineas(), Estilo::Critico, kTitulo);
    }
    // Built before the reset, which empties their rows.
    for (int i = 0; i < std::max<int>(1, int(secciones_.size())); ++i) {
        // The loop runs at least once: with no sections, i = 0 still gives one tab, titled
        // "Descripcion", over a model without columns.
        QTableView* vista = nuevaGridDatos(i);
        vista->setObjectName(QStringLiteral("dgrDetalle"));
        // The section grids share one object name; this index is what tells them apart.
        vista->setProperty("Index", i);
        auto* m = new QStandardItemModel(0, 0, vista);
        armandoColumnas_ = true;
        if (i < secciones_.size()) {
            const QVector<CampoDato> campos = CamposSeccion(secciones_.at(i));
            m->setColumnCount(int(campos.size()));
            QString tag;
            for (int c = 0; c < campos.size(); ++c) {
                m->setHeaderData(c, Qt::Horizontal, campos.at(c).nombre);
                // The data id travels in the header's UserRole. Orden reads it back from there to
                // know which field a cell belongs to, so a column added without it would not be
                // saved.
                m->setHeaderData(c, Qt::Horizontal, campos.at(c).idDato, Qt::UserRole);
                // Each column adds one entry made of the section's first three letters, the field
                // name and the column number. A section "Motor" with fields "Marca" and "Serie"
                // gives "2,10,Mot_Marca,0;2,10,Mot_Serie,1;".
                tag += QStringLiteral("2,10,") + secciones_.at(i).nombre.left(3) + QLatin1Char('_') + campos.at(c).nombre
                       + QLatin1Char(',') + QString::number(c) + QLatin1Char(';');
            }
            // The model goes in before the columns are hidden or sized, since the header has no
            // sections to act on until then.
            vista->setModel(m);
            vista->setProperty("Tag", tag);
            for (int c = 0; c < campos.size(); ++c) {
                vista->setColumnHidden(c, campos.at(c).oculto);
                int ancho = 0;
                // Widths are matched by idDato and not by position, because the field list can
                // hold hidden columns that would shift the count. A field with no match, or with
                // width 0, keeps the default width.
                for (const ColumnaDato& col : secciones_.at(i).columnas)
                    if (col.idDato == campos.at(c).idDato) ancho = col.ancho;
                if (ancho > 0) vista->setColumnWidth(c, ancho);
            }
        } else {
            vista->setModel(m);
        }
        armandoColumnas_ = false;
        // Grid, model and tab are added together, so index i means the same section in dgrDetalle,
        // modelos_, tabDetalle and secciones_. Orden depends on this when it pairs modelos_ with
        // secciones_.
        dgrDetalle << vista;
        modelos_ << m;
        tabDetalle->addTab(vista, i < secciones_.size() ? secciones_.at(i).nombre : QStringLiteral("Descripcion"));
        // Columns stay fixed in normal use; eventFilter makes them movable when design mode is
        // switched on.
        vista->horizontalHeader()->setSectionsMovable(false);
        connect(vista->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, i](int c) { columnaElegida(i, c); });
        connect(vista->horizontalHeader(), &QHeaderView::sectionResized, this, [this, i](int c, int, int nuevo) {
            // Sizes set by code while columns are being put together are not the user's and must
            // not be stored as such. Outside that, each resize is saved at once, provided the
            // column has a data id.
            if (armandoColumnas_) return;
            try {
                if (const int id = idDatoColumna(i, c); id > 0) GuardarAncho(id, nuevo);
            } catch (const std::exception& e) {
                mostrarError(e, kTitulo);
            }
        });
        connect(vista->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { blColumnasMovidas = true; });
        // Filling a section from the database can raise this flag too, which is why CargarOrden
        // lowers it again once it has finished.
        connect(m, &QStandardItemModel::itemChanged, this, [this] { blDatosModificados = true; });
    }
    // Needs the grids above, whose rows it clears, and comes before ListaDoc because choosing a
    // document proposes a number only for an order that is not loaded.
    Inicio();
    SeleccionarSeccion(0);
    if (dcbDocRg->count() == 0) ListaDoc();
    ListaEstados();
    ListaTalleres();
    txtDocRg->setFocus();
    cmbMisc->clear();
    for (int t = 1; t <= 3; ++t) cmbMisc->addItem(NombreTipoDato(t), t);
}

// Offers the documents of type 9 and selects the one remembered from before, or the first if that
// one is no longer listed. With no documents at all, it warns and returns before dcbDocRg_Click,
// leaving no document selected; ValidarOrden then refuses to save.
void frmOrdenServicio::ListaDoc()
{
    dcbDocRg->clear();
    try {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD = 9 ORDER BY IdDocRg"));
        while (q.next()) dcbDocRg->addItem(q.value(1).toString(), q.value(0).toInt());
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.textoDosLineas(), Estilo::Critico, kTitulo);
    }
    if (dcbDocRg->count() == 0) {
        MostrarMensaje(QStringLiteral("Configuración de taller incompleta\rComuniquese con soporte tecnico"), Estilo::SoloAceptar, QString());
        return;
    }
    const int recordado = int(Val(LeerRegistro(QStringLiteral("DocumentoRg"), 3, kCaption)));
    const int i = dcbDocRg->findData(recordado);
    dcbDocRg->setCurrentIndex(i >= 0 ? i : 0);
    dcbDocRg_Click();
}

// Brings the window in line with the chosen document: proposed number, print layout and the text
// of the load button. It is called both for the user's choice and by code after a reset.
void frmOrdenServicio::dcbDocRg_Click()
{
    if (dcbDocRg->currentIndex() < 0) return;
    const int id = dcbDocRg->currentData().toInt();
    try {
        // A loaded order keeps its own number as long as the document is the one it was stored
        // with. In the other cases the counter's number is proposed, and propuesta_ remembers it
        // together with the document so that numeroPropuesto can recognise it later.
        if (!pblOrdenCargada || id != idDocRgCargado_) {
            const QString numero = mdlPrincipal::ObtenerDato(QStringLiteral("DocumentosRg"), QStringLiteral("NDoc"), QStringLiteral("IdDocRg = ?"), {id});
            // No counter shows an empty box: a "0" left in it would be a number typed.
            const qint64 n = propuesta_.Poner(id, qint64(Val(numero)));
            txtDocRg->setText(n > 0 ? QString::number(n) : QString());
        }
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.textoDosLineas(), Estilo::Critico, kTitulo);
    }
    // The document's name is part of the key, so each document has its own layout, and renaming a
    // document makes its stored layout no longer found.
    documento_->Leer(kCaption + QLatin1Char('\\') + dcbDocRg->currentText());
    // A layout that is gone is forgotten, so that the print button offers the chooser.
    if (!documento_->stQuib.isEmpty() && !QFileInfo::exists(documento_->stQuib)) {
        documento_->stQuib.clear();
        chkQuib->setText(QString());
        chkQuib->setChecked(false);
    }
    lblCotizacion->setText(QStringLiteral("Cargar ") + dcbDocRg->currentText() + QStringLiteral(" (F8)"));
}

QString frmOrdenServicio::LayoutActual() const { return documento_->stQuib; }

// Returns the window to an empty, editable order and undoes the locks set by CargarOrden. It does
// not choose a document or propose a number; btnCancelar_Click calls dcbDocRg_Click afterwards for
// that.
void frmOrdenServicio::Inicio()
{
    btnAceptar->setEnabled(true);
    blLineasModificadas = false;
    blDatosModificados = false;
    llnIdCliente = 0;
    // Zero stands for an order not stored yet. ValidarOrden passes this id as the one to leave out
    // of its duplicate check.
    plnIdOrdenS = 0;
    idMovPVCargado_ = 0;
    cambioCargado_ = 0;
    idDocRgCargado_ = 0;
    dtpFecha->setDate(QDate::currentDate());
    dtpFechaE->setDate(QDate::currentDate().addDays(1));
    for (QLineEdit* e : {txtNit, txtCliente, txtProblema, txtServicio, txtObserv}) e->clear();
    lblNombre->setText(QStringLiteral("Cliente"));
    blSinEditor = true;
    limpiarGrid(mshOrden);
    limpiarGrid(mshProductos);
    mshOrden->show();
    mshProductos->hide();
    btnDetalle->setToolTip(QStringLiteral("Ver Detalle de Repuestos"));
    txtServicio->show();
    dcbEstado->hide();
    txtDescripcion->hide();
    pblOrdenCargada = false;
    for (QLineEdit* e : {txtDocRg, txtCliente, txtProblema, txtObserv}) e->setReadOnly(false);
    dcbDocRg->setEnabled(true);
    dtpFechaE->setReadOnly(false);
    btnAdd->setEnabled(true);
    btnSup->setEnabled(true);
    // Only rows are removed: the columns and the data ids in their headers must survive for the
    // next order.
    for (QStandardItemModel* m : modelos_) m->removeRows(0, m->rowCount());
    frmLista::instancia().byUltima = 0;
}

// Shows a client and makes it the order's client. Zero is the request for the final consumer,
// filled in with fixed texts and kept as client 1; callers holding id 1 therefore pass 0. An id
// that the view does not return leaves the fields as they were, without a message.
void frmOrdenServicio::MostrarCliente(int IdCliente)
{
    if (IdCliente == 0) {
        lblNombre->setText(QStringLiteral("Cliente"));
        txtNit->setText(QStringLiteral("C/F"));
        txtCodigo->clear();
        txtCliente->setText(QStringLiteral("CONSUMIDOR FINAL"));
        llnIdCliente = 1;
        mdlPrincipal::AjustarTextoEnGrid(QString(), QString(), *mshCliente, 0);
        return;
    }
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdTipoC, IdCliente, Nombres, Apellidos, Direccion, Tel, Nit, Cliente, Codigo "
                                             "FROM VWClientes WHERE IdCliente = ?"),
                              {IdCliente});
    if (!q.next()) return;
    txtCliente->setText(q.value(2).toString() + QLatin1Char(' ') + q.value(3).toString());
    txtCodigo->setText(q.value(8).toString());
    txtNit->setText(q.value(6).toString());
    txtDireccion->setText(q.value(4).toString());
    txtTelefono->setText(q.value(5).toString());
    txtNombres->setText(q.value(2).toString());
    llnIdCliente = q.value(1).toInt();
    lblNombre->setText(QStringLiteral("Cliente (") + q.value(7).toString() + QLatin1Char(')'));
    mdlPrincipal::AjustarTextoEnGrid(LayoutActual(), txtCliente->text(), *mshCliente, 0);
}

// Chooses the client from a key pressed in txtCliente. Enter opens BuscarCliente, while a
// character opens the list with that character as its starting text. Throughout, -1 means nothing
// was chosen and 0 means a client not on the list.
void frmOrdenServicio::teclaCliente(QKeyEvent* k)
{
    if (pblOrdenCargada) return;
    int id = -1;
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (enter) {
        id = BuscarCliente();
        if (id == -1) return;
    } else {
        QString texto = k->text();
        QList<int> extra;
        txtCliente->setText(BuscarEnLista(36, id, texto, extra));
        if (id == -1) return;
        if (id == 0) {
            // A client not on the list is taken up only after the user agrees, and then through
            // the same search as Enter; backing out of either leaves the order's client unchanged.
            if (MostrarMensaje(QStringLiteral("¿Cliente Nuevo?"), Estilo::SiNo | Estilo::Pregunta, QString()) != Respuesta::Si) return;
            id = BuscarCliente();
            if (id == -1) return;
        }
    }
    llnIdCliente = id;
    // Client 1 is the final consumer, which MostrarCliente expects as 0: id 1 becomes 0, while id
    // 25 is passed as 25.
    MostrarCliente(id == 1 ? 0 : id);
    txtServicio->setFocus();
}

// Fills the state chooser with the states whose id is below 10; higher ones are not offered to the
// user. If the query fails, the error is shown and the chooser is filled with the rows read so
// far.
void frmOrdenServicio::ListaEstados()
{
    QStringList titulos{QStringLiteral("IdEstado"), QStringLiteral("Estado")};
    QVector<QStringList> filas;
    try {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdEstado, Descrip FROM EstadosOrdenS WHERE IdEstado < 10 ORDER BY IdEstado"));
        while (q.next()) filas.push_back({q.value(0).toString(), q.value(1).toString()});
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.textoDosLineas(), Estilo::Critico, kTitulo);
    }
    dcbEstado->llenar(titulos, filas, {0, 160});
}

void frmOrdenServicio::ListaTalleres()
{
    dcbOrigen->clear();
    try {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdPVenta, PVenta FROM PVentas WHERE TipoPV = 3 AND Estado = 1 ORDER BY IdPVenta"));
        while (q.next()) dcbOrigen->addItem(q.value(1).toString(), q.value(0).toInt());
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.textoDosLineas(), Estilo::Critico, kTitulo);
    }
    // Falls back from the remembered workshop to the first one, and to -1 when there is none.
    // Orden turns that -1 into workshop 0.
    const int i = dcbOrigen->findData(int(Val(LeerRegistro(QStringLiteral("Origen"), 3, kCaption))));
    dcbOrigen->setCurrentIndex(i >= 0 ? i : (dcbOrigen->count() > 0 ? 0 : -1));
}

// True while a new order still carries the document and number that were proposed. ValidarOrden
// then skips the duplicate check, and Orden passes the fact on so that the number can still move
// when the order is stored.
bool frmOrdenServicio::numeroPropuesto() const
{
    return !pblOrdenCargada && propuesta_.Es(dcbDocRg->currentData().toInt(), qint64(Val(txtDocRg->text())));
}

// Checks document, client, services and number in that order, stops at the first failure and,
// where there is a box to correct, puts the focus on it. The number check leaves out the order's
// own id: order 57, once loaded, does not clash with its own number.
bool frmOrdenServicio::ValidarOrden()
{
    if (dcbDocRg->currentIndex() < 0) {
        MostrarMensaje(QStringLiteral("Configuración de taller incompleta\rComuniquese con soporte tecnico"), Estilo::SoloAceptar, QString());
        return false;
    }
    if (llnIdCliente == 0) {
        MostrarMensaje(QStringLiteral("Seleccione un cliente."), Estilo::Pregunta, kTitulo);
        txtCliente->setFocus();
        return false;
    }
    // Only the first row is examined, in the quantity column, so spare parts alone do not make an
    // order valid.
    if (mshOrden->modelo()->celda(0, 0).isEmpty()) {
        MostrarMensaje(QStringLiteral("Agregue al menos un servicio."), Estilo::Pregunta, kTitulo);
        txtServicio->setFocus();
        return false;
    }
    // A proposal taken meanwhile is the posting's to move past.
    if (!numeroPropuesto()
        && mdlPrincipal::ExisteRegistro(QStringLiteral("OrdenesServicio"), QStringLiteral("IdDocRg = ? AND NDoc = ? AND IdOrdenServicio <> ?"),
                                     {dcbDocRg->currentData().toInt(), qint64(Val(txtDocRg->text())), plnIdOrdenS})) {
        MostrarMensaje(Numeracion::MensajeUsado(QStringLiteral("El Número de Documento Ya Existe"), dcbDocRg->currentData().toInt(),
                                                Numeracion::Modo{.sondeos = Numeracion::OrdenesServicio}, qint64(Val(txtDocRg->text()))),
                       Estilo::Critico, kTitulo);
        txtDocRg->setFocus();
        return false;
    }
    return true;
}

// Builds the order from what the window shows, without checking it or touching the database. Cell
// editors must be confirmed beforehand, as GuardarOrden does, or a value still being typed is not
// included.
OrdenServicio frmOrdenServicio::Orden() const
{
    OrdenServicio o;
    o.idCliente = llnIdCliente;
    o.idDocRg = dcbDocRg->currentData().toInt();
    o.nDoc = NumeroTecleado::DeTexto(txtDocRg->text());
    o.numeroPropuesto = numeroPropuesto();
    o.problema = txtProblema->text();
    o.observaciones = txtObserv->text();
    o.fecha = dtpFecha->date();
    o.fechaE = dtpFechaE->date();
    o.idPVenta = dcbOrigen->currentIndex() >= 0 ? dcbOrigen->currentData().toInt() : 0;
    // Column 5 holds the service id, and a row where it is 0 is a blank line and is skipped.
    const ModeloLineas* s = mshOrden->modelo();
    for (int f = 0; f < s->rowCount(); ++f)
        if (const int id = int(s->numero(f, 5)); id != 0)
            o.servicios.push_back({id, s->numero(f, 0), int(s->numero(f, 3)), s->celda(f, 12)});
    // The quantity passed on is column 0 less column 8: with 5 and 2, the order receives 3. A row
    // where both are equal is still included, with quantity 0, because only a product id of 0
    // leaves a row out.
    const ModeloLineas* p = mshProductos->modelo();
    for (int f = 0; f < p->rowCount(); ++f)
        if (const int id = int(p->numero(f, 3)); id != 0)
            o.repuestos.push_back({id, int(p->numero(f, 4)), p->numero(f, 0) - p->numero(f, 8), p->celda(f, 6)});
    for (int i = 0; i < secciones_.size(); ++i) {
        const QStandardItemModel* m = modelos_.at(i);
        QVector<FilaDatos> filas;
        for (int f = 0; f < m->rowCount(); ++f) {
            FilaDatos fila;
            for (int c = 0; c < m->columnCount(); ++c) {
                const int id = m->headerData(c, Qt::Horizontal, Qt::UserRole).toInt();
                // Without a data id there is no field to store the cell under. Such a column gives
                // no value of its own, though its cell can still be read as the key of the column
                // after it.
                if (id <= 0) continue;
                // With "IdColor" in column 2 and "Color" in column 3, the value for column 3 takes
                // its text from its own cell and idDescrip from column 2. The pair is recognised
                // by name and adjacency alone, so renaming or separating the two breaks the link.
                ValorDato v;
                v.idDato = id;
                v.valor = m->index(f, c).data().toString();
                // A list column's key stands in its hidden field just before it.
                if (c > 0 && m->headerData(c - 1, Qt::Horizontal).toString() == QStringLiteral("Id") + m->headerData(c, Qt::Horizontal).toString())
                    v.idDescrip = m->index(f, c - 1).data().toInt();
                fila.push_back(v);
            }
            filas.push_back(fila);
        }
        // Added even when the section has no rows, so that a position in datos always matches the
        // same position in secciones_.
        o.datos.push_back(filas);
    }
    return o;
}

// Database errors are worded by posteo::TextoError; other exceptions show their own text, read as
// UTF-8.
void frmOrdenServicio::mostrarError(const std::exception& e, const QString& titulo)
{
    if (const auto* b = dynamic_cast<const ErrorBaseDatos*>(&e))
        MostrarMensaje(posteo::TextoError(*b), Estilo::Critico, titulo);
    else MostrarMensaje(QString::fromUtf8(e.what()), Estilo::Critico, titulo);
}

// Stores the order, as an update if it was loaded and as a new one otherwise; concluir has effect
// only on the update. It does not validate, so callers decide when ValidarOrden is needed. On an
// error the message is shown and btnAceptar stays enabled, which lets the user try again.
void frmOrdenServicio::GuardarOrden(bool concluir)
{
    // Must come before Orden and before the change flags are read, so that a cell still open for
    // editing is part of what is saved.
    mshOrden->confirmarEdicion();
    mshProductos->confirmarEdicion();
    OrdenServicio o = Orden();
    try {
        if (pblOrdenCargada) {
            // Tells the save which parts the user touched, along with the stock movement and
            // change counter as they were at loading. The counter returned replaces the loaded
            // one, so the window does not go on holding an outdated value.
            CambiosOrden c;
            c.lineas = blLineasModificadas;
            c.datos = blDatosModificados;
            c.idMovPV = idMovPVCargado_;
            c.cambio = cambioCargado_;
            // The namespace is required: inside the class, the plain name finds this method and
            // not the free function.
            cambioCargado_ = taller::GuardarOrden(plnIdOrdenS, o, c, concluir);
        } else {
            // Read before NuevaOrden, which can settle on another number and leave it in o. If 120
            // was shown and 121 is stored, the box changes to 121 and both numbers go to
            // AvisoNumeroTomado; an empty reply means there is nothing to tell. An unreadable or
            // empty box counts as 0.
            const qint64 mostrado = o.nDoc.Leido().value_or(0);
            plnIdOrdenS = NuevaOrden(o);
            const qint64 guardado = o.nDoc.Numero();
            txtDocRg->setText(QString::number(guardado));
            if (const QString aviso = AvisoNumeroTomado(ConArticulo(dcbDocRg->currentText()), mostrado, guardado); !aviso.isEmpty())
                MostrarMensaje(aviso, Estilo::Informacion, kTitulo);
        }
    } catch (const std::exception& e) {
        // After a failure, a new order must count as not stored again.
        if (!pblOrdenCargada) plnIdOrdenS = 0;
        mostrarError(e, kTitulo);
        return;
    }
    // Marks the order as stored. Reached only when nothing was thrown, it makes btnAceptar_Click
    // go on to the menu and the menu offer a new order, printing or exit in place of saving.
    btnAceptar->setEnabled(false);
    if (pblOrdenCargada) {
        PrepararDetalleDoc(mshOrden);
        if (concluir)
            MostrarMensaje(QStringLiteral("Orden de servicio finalizada."), Estilo::Informacion, kCaption);
    } else {
        MostrarMensaje(dcbDocRg->currentText() + QStringLiteral(" Ingresado(a)."), Estilo::Informacion, kTitulo);
    }
}

void frmOrdenServicio::ConcluirOrden() { GuardarOrden(true); }

// For a loaded order the button opens the menu, where saving and concluding are separate choices.
// A new order is validated and saved directly, and the menu follows only if that worked, which
// shows in the button being disabled.
void frmOrdenServicio::btnAceptar_Click()
{
    if (pblOrdenCargada) {
        MenuAcciones();
        return;
    }
    if (ValidarOrden()) GuardarOrden();
    if (!btnAceptar->isEnabled()) MenuAcciones();
}

// Offers what the order's state allows. The list alternates text and code, and the switch acts on
// the code chosen: "Nuevo" and "Cancelar" share code 2, since both lead to a blank order. An
// unknown code does nothing.
void frmOrdenServicio::MenuAcciones()
{
    QVariantList opciones;
    if (btnAceptar->isEnabled() && pblOrdenCargada)
        opciones = {QStringLiteral("&Guardar"), 0, QStringLiteral("&Concluir"), 1, QStringLiteral("&Nuevo"), 2, QStringLiteral("&Salir"), 4};
    else if (btnAceptar->isEnabled())
        opciones = {QStringLiteral("&Guardar"), 0, QStringLiteral("&Cancelar"), 2, QStringLiteral("&Salir"), 4};
    else
        opciones = {QStringLiteral("&Nuevo"), 2, QStringLiteral("&Imprimir"), 3, QStringLiteral("&Salir"), 4};
    switch (ElegirOpcion(this, opciones)) {
    case 0:
        // A loaded order is saved without ValidarOrden, its document, number and client being
        // locked since loading. Concluding it does validate first.
        if (pblOrdenCargada || ValidarOrden()) GuardarOrden();
        break;
    case 1:
        if (ValidarOrden()) ConcluirOrden();
        break;
    case 2: btnCancelar_Click(); break;
    case 3: btnPrint_Click(); break;
    case 4: btnExit_Click(); break;
    default: break;
    }
}

// The order matters: Inicio clears pblOrdenCargada, and only then does dcbDocRg_Click propose a
// fresh number whatever document was loaded before.
void frmOrdenServicio::btnCancelar_Click()
{
    Inicio();
    dcbDocRg_Click();
}

// An order still open to changes, whether half typed or loaded, is left as it was when the window
// comes back.
void frmOrdenServicio::Reabrir()
{
    // An order already stored and closed to changes is not the one being taken in: the window
    // closed with its frame's button comes back on a new order, as its exit button leaves it.
    if (!btnAceptar->isEnabled()) btnCancelar_Click();
}

// The reset comes before closing, so a window that is shown again starts on a new order.
void frmOrdenServicio::btnExit_Click()
{
    btnCancelar_Click();
    close();
}

void frmOrdenServicio::btnCargarOrdenS_Click()
{
    int id = -1;
    QString texto;
    BuscarEnLista(42, id, texto);
    // Zero or less means no order was picked, and what is in the window is kept.
    if (id <= 0) return;
    pblOrdenCargada = false;
    Inicio();
    try {
        CargarOrden(id);
    } catch (const std::exception& e) {
        mostrarError(e, kTitulo);
        // The failure may have come after some lines were already added, so they are cleared lest
        // they be saved as part of a new order.
        Inicio();
    }
}

// Fills the window from a stored order: header, client, parts already moved out of stock,
// remaining lines, then the section data. It adds to the grids without emptying them, so Inicio
// must run first. An unknown id returns without changing anything. Errors are left to the caller.
void frmOrdenServicio::CargarOrden(int IdOrdenServicio)
{
    // An order without a sale, stock movement, workshop or change row gives 0 for it, and the code
    // below treats 0 as none.
    QSqlQuery o = EjecutarSql(QStringLiteral("SELECT IdCliente, IdDocRg, NDoc, IdMov, COALESCE(IdVenta, 0), COALESCE(IdMovPV, 0), Problema, "
                                             "Observaciones, Fecha, FechaE, Estado, COALESCE(IdPVenta, 0), COALESCE((SELECT Cambio FROM CambiosOrdenS "
                                             "WHERE CambiosOrdenS.IdOrdenServicio = OrdenesServicio.IdOrdenServicio), 0) FROM OrdenesServicio "
                                             "WHERE IdOrdenServicio = ?"),
                              {IdOrdenServicio});
    if (!o.next()) return;
    const int idCliente = o.value(0).toInt();
    const int idVenta = o.value(4).toInt();
    const int idMovPV = o.value(5).toInt();
    txtUsuario->setText(mdlPrincipal::ObtenerDato(QStringLiteral("Usuarios INNER JOIN Movimientos ON Movimientos.IdUsuario = Usuarios.IdUsuario"),
                                                  QStringLiteral("Usuario"), QStringLiteral("IdMov = ?"), {o.value(3).toInt()}));
    dtpFecha->setDate(o.value(8).toDate());
    dtpFechaE->setDate(o.value(9).toDate());
    txtDocRg->setText(o.value(2).toString());
    idDocRgCargado_ = o.value(1).toInt();
    if (idMovPV > 0) {
        QSqlQuery mov = EjecutarSql(QStringLiteral("SELECT Estado, Fecha FROM MovPVenta WHERE IdMovPV = ?"), {idMovPV});
        // The date of the stock movement takes precedence over the order's own, unless the
        // movement is in state 3.
        if (mov.next() && mov.value(0).toInt() != 3) dtpFecha->setDate(mov.value(1).toDate());
    }
    if (o.value(10).toInt() == EstadoOrden::Concluida) {
        MostrarMensaje(QStringLiteral("La Orden ya fue concluida."), Estilo::Informacion, kCaption);
        // A concluded order is still loaded in full for viewing, but this button being disabled
        // takes saving and concluding off the menu.
        btnAceptar->setEnabled(false);
        btnAdd->setEnabled(false);
        btnSup->setEnabled(false);
    }
    txtProblema->setText(o.value(6).toString());
    txtObserv->setText(o.value(7).toString());
    plnIdOrdenS = IdOrdenServicio;
    idMovPVCargado_ = idMovPV;
    cambioCargado_ = o.value(12).toInt();
    if (const int t = dcbOrigen->findData(o.value(11).toInt()); t >= 0) dcbOrigen->setCurrentIndex(t);
    // Checked here because MostrarCliente says nothing about a missing client. After Inicio the
    // client id is then still 0, so ValidarOrden will not let the order be concluded until there
    // is one.
    if (mdlPrincipal::ExisteRegistro(QStringLiteral("Clientes"), QStringLiteral("IdCliente = ?"), {idCliente}))
        MostrarCliente(idCliente == 1 ? 0 : idCliente);
    else MostrarMensaje(QStringLiteral("El cliente no existe"), Estilo::Critico, kTitulo);
    if (idMovPV > 0) {
        QSqlQuery p = EjecutarSql(QStringLiteral("SELECT DetalleMovPVenta.IdProducto, DetalleMovPVenta.IdDerivadoDet, DetalleMovPVenta.Cantidad "
                                                 "FROM DetalleMovPVenta INNER JOIN MovPVenta ON DetalleMovPVenta.IdMovPV = MovPVenta.IdMovPV "
                                                 "WHERE MovPVenta.Estado = 1 AND MovPVenta.IdMovPV = ?"),
                                  {idMovPV});
        while (p.next()) {
            const int prod = p.value(0).toInt();
            // The sale is searched by product alone: if it holds an active line for this product,
            // the part is shown as sold, otherwise as moved.
            const bool vendido = mdlPrincipal::ExisteRegistro(QStringLiteral("VWDetalleVentas"), QStringLiteral("IdVenta = ? AND IdProSer = ? AND Estado = 1"),
                                                              {idVenta, prod});
            const int estado = vendido ? kEstadoVendido : kEstadoMovido;
            const double cantidad = p.value(2).toDouble();
            AgregarRepuesto(prod, p.value(1).toInt(), cantidad, QString(), estado, QString(), cantidad);
        }
    }
    QSqlQuery l = EjecutarSql(QStringLiteral("SELECT ServiciosOrdenS.IdServicio, ServiciosOrdenS.Cantidad, EstadosOrdenS.Descrip, "
                                             "ServiciosOrdenS.IdEstado, ServiciosOrdenS.Observaciones, ServiciosOrdenS.IdTipo, "
                                             "ServiciosOrdenS.IdDerivado FROM ServiciosOrdenS INNER JOIN EstadosOrdenS "
                                             "ON ServiciosOrdenS.IdEstado = EstadosOrdenS.IdEstado WHERE IdOrdenServicio = ?"),
                              {IdOrdenServicio});
    while (l.next()) {
        // Type 2 lines are services and the others are spare parts. These parts follow the ones
        // taken from the stock movement above.
        if (l.value(5).toInt() == 2)
            AgregarServicio(l.value(0).toInt(), l.value(1).toDouble(), l.value(2).toString(), l.value(3).toInt(), l.value(4).toString());
        else
            AgregarRepuesto(l.value(0).toInt(), l.value(6).toInt(), l.value(1).toDouble(), l.value(2).toString(), l.value(3).toInt(),
                            l.value(4).toString());
    }
    for (int i = 0; i < secciones_.size(); ++i) llenarSeccion(i, IdOrdenServicio);
    // Loading is not a change of the user's.
    blLineasModificadas = false;
    blDatosModificados = false;
    // Set only after everything has been read: an exception earlier leaves the window in new-order
    // mode. From here on, saving updates the order, and its document, number and client can no
    // longer be changed.
    pblOrdenCargada = true;
    txtDocRg->setReadOnly(true);
    dcbDocRg->setEnabled(false);
    txtCliente->setReadOnly(true);
}

void frmOrdenServicio::keyPressEvent(QKeyEvent* e)
{
    // Keeps only the three modifiers that matter, so that others, such as the keypad flag, do not
    // spoil the exact comparisons below.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == (Qt::ShiftModifier | Qt::AltModifier) && e->key() == Qt::Key_F5) {
        // First of two steps towards design mode. It only arms it; the double click handled in
        // eventFilter switches it on, and until then Shift+Alt+F2 has no effect.
        diseno_ = Diseno::Armado;
        return;
    }
    if (mods == (Qt::ShiftModifier | Qt::AltModifier) && e->key() == Qt::Key_F2) {
        if (diseno_ == Diseno::Encendido) {
            RegistrarFormulario(this);
            MostrarMensaje(QStringLiteral("Se capturaron los Datos del formulario"), Estilo::Informacion, QStringLiteral("Quib"));
        }
        return;
    }
    if (e->key() == Qt::Key_F10 && btnAceptar->isEnabled()) btnAceptar_Click();
    else if (mods == Qt::ControlModifier && e->key() == Qt::Key_Z) btnCancelar_Click();
    else if (mods == Qt::AltModifier && e->key() == Qt::Key_F4) btnExit_Click();
    else if (e->key() == Qt::Key_F8) btnCargarOrdenS_Click();
    else if (e->key() == Qt::Key_Escape && blSinEditor) MenuAcciones();
    else QWidget::keyPressEvent(e);
}

// Every way of closing the window passes through here, so the column positions are dealt with
// whether the exit button or the window frame was used.
void frmOrdenServicio::closeEvent(QCloseEvent* e)
{
    guardarPosiciones();
    QWidget::closeEvent(e);
}

// Handles the events of the widgets being watched. Returning true keeps an event from its widget,
// while returning the base result lets it through. Exceptions from the key handlers are caught
// here because they must not escape into Qt's event loop.
bool frmOrdenServicio::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        try {
            // Only Enter and printable characters start a search. Tab, arrows and Backspace go on
            // to the box as usual, and so does everything once an order is loaded.
            if (o == txtCliente && !pblOrdenCargada && (enter || (!k->text().isEmpty() && k->text().at(0).isPrint()))) {
                teclaCliente(k);
                return true;
            }
            if (o == txtServicio && (enter || (!k->text().isEmpty() && k->text().at(0).isPrint()))) {
                // Enter searches with an empty text, and any other key passes its character as the
                // start of the search.
                teclaServicio(enter ? QString() : k->text());
                return true;
            }
            if (o == dcbDocRg && enter) {
                // With document 1 the focus skips the number box and goes straight to the
                // services.
                if (dcbDocRg->currentData().toInt() == 1) txtServicio->setFocus();
                else txtDocRg->setFocus();
                return true;
            }
            if (o == dcbDocRg && k->key() == Qt::Key_Escape) {
                MenuAcciones();
                return true;
            }
        } catch (const std::exception& x) {
            mostrarError(x, kTitulo);
            return true;
        }
    }
    if (e->type() == QEvent::FocusOut && o == txtDescripcion) {
        // Leaving the floating editor hides it and lets Escape open the menu again. The event is
        // not consumed, so the editor still handles its own loss of focus.
        txtDescripcion->hide();
        blSinEditor = true;
    }
    if (e->type() == QEvent::MouseButtonDblClick && o == imgZelboQK) {
        // Design mode needs both the armed state and user 1. Otherwise the double click is
        // swallowed without effect.
        if (diseno_ == Diseno::Armado && sgIdUsuario == 1) {
            diseno_ = Diseno::Encendido;
            lblZelboQK->setText(QStringLiteral("Edición de Detalle..."));
            for (QTableView* v : dgrDetalle) v->horizontalHeader()->setSectionsMovable(true);
        }
        return true;
    }
    if (e->type() == QEvent::ContextMenu && o == tabDetalle->tabBar()) {
        // Outside design mode the request is still consumed, so no other context menu appears on
        // the tabs.
        if (diseno_ == Diseno::Encendido) MenuSeccion();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// Must run before the menu tries to open the screen by this name. The second registration links
// reopening to Reabrir; the cast makes it ignore a widget of another class.
void RegistrarPantallasTaller()
{
    RegistrarPantalla(QStringLiteral("frmOrdenServicio"), [] { return new frmOrdenServicio; });
    RegistrarReapertura(QStringLiteral("frmOrdenServicio"), [](QWidget* w) {
        if (auto* f = qobject_cast<frmOrdenServicio*>(w)) f->Reabrir();
    });
}

} // namespace zelbo::taller
