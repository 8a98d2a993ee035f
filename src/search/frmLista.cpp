#include "search/frmLista.h"

#include "core/Conexion.h"
#include "core/ConexionLectura.h"
#include "core/Conversion.h"
#include "ui/Dialogos.h"
#include "ui/Documentacion.h"
#include "ui/EntradasDialogo.h"
#include "ui/EntradaPendiente.h"
#include "ui/EntregaTeclado.h"
#include "ui/ListasCatalogo.h"
#include "core/Globales.h"
#include "ui/Pantalla.h"
#include "ui/ServiciosVentana.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "search/Agrupar.h"

#include <algorithm>
#include <QCheckBox>
#include <QScopedValueRollback>
#include <QDateEdit>
#include <QApplication>
#include <QEventLoop>
#include <QFocusEvent>
#include <QTimer>
#include <QWindow>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QPointer>
#include <QVBoxLayout>

using namespace zelbo;
using namespace zelbo::lista;

namespace {

const QString kSubclave = QStringLiteral("Lista");

bool esDeFecha(int tipo) { return tipo == 26 || tipo == 42 || tipo == 43 || tipo == 44; }

// Price grid columns (caption; the price is the fourth).
enum ColPrecio { cpIdPrecio, cpIdProducto, cpIdTipo, cpPrecio, cpTipoCliente, cpNombre, cpMin, cpPred, cpPago, cpCambio };

} // namespace

namespace {

// A filter cell takes the focus with the caret after its text. The dialog gives its focus widget
// the Tab reason as it opens, and a line edit selects its whole text for that: the search text
// placed there would then be replaced by the next key typed ("Queso" became "ueso").
class CeldaFiltro : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        if (e->reason() != Qt::MouseFocusReason && hasSelectedText()) {
            deselect();
            end(false);
        }
    }
};

} // namespace

namespace {
QPointer<frmLista>& unica()
{
    static QPointer<frmLista> f;
    return f;
}
} // namespace

frmLista& frmLista::instancia()
{
    if (!unica()) unica() = new frmLista;
    return *unica();
}

void frmLista::descargar()
{
    // Let go now, so that the next session's first search builds a new list; the widget itself
    // goes once the event loop is free of it.
    frmLista* f = unica();
    unica() = nullptr;
    if (!f) return;
    f->hide();
    f->deleteLater();
}

frmLista::frmLista(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("frmLista"));
    setWindowTitle(QStringLiteral("Lista"));
    setWindowFlag(Qt::FramelessWindowHint, true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0x80, 0x00));
    setPalette(p);

    lblTitulo_ = new QLabel(this);
    lblTitulo_->setObjectName(QStringLiteral("lblTitulo"));
    QFont f(QStringLiteral("BankGothic Lt BT"), 10, QFont::Bold);
    lblTitulo_->setFont(f);
    lblTitulo_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    chkRefresh_ = new QCheckBox(QStringLiteral("F5: Refrescar"), this);
    chkRefresh_->setObjectName(QStringLiteral("chkRefresh"));
    chkRefresh_->setFont(f);
    chkRefresh_->setStyleSheet(QStringLiteral("color: white; background: #1B4A89;"));
    chkRefresh_->setChecked(true);
    chkRefresh_->setFocusPolicy(Qt::NoFocus);
    connect(chkRefresh_, &QCheckBox::toggled, this, [this] { cambioRefresco(); });

    dtpFecha_ = new QDateEdit(this);
    dtpFecha_->setObjectName(QStringLiteral("dtpFecha"));
    dtpFecha_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpFecha_->setCalendarPopup(true);
    dtpFecha_->hide();
    connect(dtpFecha_, &QDateEdit::dateChanged, this, [this] { cambioFecha(); });

    modelo_ = new ModeloLista(this);
    filtro_ = new OrdenLista(this);
    filtro_->setExtendido(true);
    filtro_->setTextoEnCualquierParte(true);
    filtro_->setDescartarSinFilas(true);
    filtro_->setSortRole(Qt::EditRole);
    filtro_->setSourceModel(modelo_);

    dgrLista_ = new QTableView(this);
    dgrLista_->setObjectName(QStringLiteral("dgrLista"));
    dgrLista_->setModel(filtro_);
    dgrLista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgrLista_->setSelectionMode(QAbstractItemView::SingleSelection);
    dgrLista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgrLista_->verticalHeader()->hide();
    dgrLista_->horizontalHeader()->setSectionsClickable(true);
    dgrLista_->installEventFilter(this);
    dgrLista_->viewport()->installEventFilter(this);
    dgrLista_->horizontalHeader()->installEventFilter(this);
    connect(dgrLista_, &QTableView::doubleClicked, this, [this] { Elegir(); });
    connect(dgrLista_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (!modelo_->abierta()) return;
        filtro_->ordenarPor({c});
        FormatearColumnas();
    });
    connect(dgrLista_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { situarFiltros(); });
    RecordarAnchosColumnas(dgrLista_, kSubclave);
    connect(dgrLista_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { situarFiltros(); });
    connect(dgrLista_->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { situarFiltros(); });

    zonaAgrupar_ = new ZonaAgrupar(this);
    zonaAgrupar_->aceptarDe(dgrLista_->horizontalHeader());
    connect(zonaAgrupar_, &ZonaAgrupar::cambio, this, [this](const QList<int>& columnas) {
        if (modelo_->abierta()) filtro_->ordenarPor(columnas);
    });

    filaFiltro_ = new QWidget(this);
    filaFiltro_->setObjectName(QStringLiteral("filaFiltro"));
    filaFiltro_->setFixedHeight(22);

    dgrPrecios_ = new QTableView(this);
    dgrPrecios_->setObjectName(QStringLiteral("dgrPrecios"));
    modeloPrecios_ = new QStandardItemModel(this);
    modeloPrecios_->setHorizontalHeaderLabels({QStringLiteral("IdPrecio"), QStringLiteral("IdProducto"), QStringLiteral("IdTipo"),
                                               QStringLiteral("Precio"), QStringLiteral("Tipo Cliente"), QStringLiteral("Nombre"),
                                               QStringLiteral("Min."), QStringLiteral("Pred."), QStringLiteral("F.Pago"),
                                               QStringLiteral("Cambio_Datos")});
    dgrPrecios_->setModel(modeloPrecios_);
    dgrPrecios_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgrPrecios_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgrPrecios_->verticalHeader()->hide();
    dgrPrecios_->hide();
    dgrPrecios_->installEventFilter(this);

    txtNotas_ = new QPlainTextEdit(this);
    txtNotas_->setObjectName(QStringLiteral("txtNotas"));
    txtNotas_->hide();
    txtNotas_->installEventFilter(this);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(lblTitulo_, 1);
    arriba->addWidget(dtpFecha_);
    arriba->addWidget(chkRefresh_);
    auto* zona = new QGridLayout;
    zona->setSpacing(0);
    zona->addWidget(filaFiltro_, 0, 0);
    zona->addWidget(dgrLista_, 1, 0);
    zona->addWidget(dgrPrecios_, 0, 0, 2, 1);
    zona->addWidget(txtNotas_, 0, 0, 2, 1);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addWidget(zonaAgrupar_);
    todo->addLayout(zona, 1);

    OpcionesPantalla op;
    op.arrastrar = false; // this dialog drags itself with any button, also on 800×600
    op.menuVentanas = false;
    op.acentoGrave = false;
    PrepararPantalla(this, op);
    resize(767, 310);

    autorizarAcceso = [](int rol) { return AutorizarAcceso(quint8(rol)); };
    abrirDocumento = [](const QString& archivo) { AbrirDocumento(archivo); };
    // Set here rather than by the documents screen: the shared list is made anew each session.
    elegirDocumentos = [](int idProducto) -> std::optional<int> {
        const ResultadoDocumentacion r = AbrirDocumentacion(idProducto, true);
        if (r.Cancelo) return std::nullopt;
        return int(r.archivos.size());
    };
}

frmLista::~frmLista()
{
    // The reading thread posts to this window when it ends: it ends first.
    if (carga_.valid()) carga_.wait();
    // Hiding a shown list on its way out moves the header, and the filter cells it would place
    // are gone with this object's members by then.
    dgrLista_->horizontalHeader()->disconnect(this);
    dgrLista_->horizontalScrollBar()->disconnect(this);
}

// ---- the filter row ----

void frmLista::crearFiltros()
{
    // The old cells go only when the event loop comes back, which a modal list does not do
    // before it is shown: until then they must neither show nor answer to their names.
    for (QLineEdit* e : celdas_) {
        e->hide();
        e->setObjectName(QString());
        e->removeEventFilter(this);
        e->disconnect(this);
        e->deleteLater();
    }
    celdas_.clear();
    const int n = int(modelo_->columnas().size());
    for (int c = 0; c < n; ++c) {
        auto* e = new CeldaFiltro(filaFiltro_);
        e->setObjectName(QStringLiteral("filtro%1").arg(c));
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this, c](const QString& t) {
            if (blCargando_) return;
            filtroActivo_ = true;
            // The text the list opened with keeps its rows while typed on; once changed, a text
            // that matches nothing shows every row again.
            if (!textoApertura_.isEmpty() && (c != columnaDeCaption(stColumnaBusqueda_) || !t.startsWith(textoApertura_, Qt::CaseInsensitive))) {
                textoApertura_.clear();
                filtro_->setConservarSinFilas(false);
            }
            filtro_->setFiltro(c, t);
            aplicarFiltro();
        });
        e->show();
        celdas_.push_back(e);
    }
    situarFiltros();
}

void frmLista::situarFiltros()
{
    // Measured from where the header's sections are drawn, whatever frame the list's colours
    // give the grid; the header's moves and the grid's restyles call this again.
    if (!filaFiltro_) return;
    QHeaderView* h = dgrLista_->horizontalHeader();
    const int x0 = h->viewport()->mapTo(this, QPoint(0, 0)).x() - filaFiltro_->x();
    for (int c = 0; c < int(celdas_.size()); ++c) {
        QLineEdit* e = celdas_[size_t(c)];
        if (h->isSectionHidden(c)) {
            e->hide();
            continue;
        }
        e->setGeometry(x0 + h->sectionViewportPosition(c), 0, h->sectionSize(c), filaFiltro_->height());
        e->show();
    }
}

QLineEdit* frmLista::celdaFiltro(int columna) const
{
    return columna >= 0 && columna < int(celdas_.size()) ? celdas_[size_t(columna)] : nullptr;
}

QLineEdit* frmLista::celdaFiltro(const QString& caption) const { return celdaFiltro(columnaDeCaption(caption)); }

int frmLista::columnaDeCaption(const QString& caption) const
{
    const auto& cols = modelo_->columnas();
    for (int c = 0; c < int(cols.size()); ++c)
        if (cols[size_t(c)].campo == caption) return c;
    return -1;
}

bool frmLista::filtroVacio() const
{
    return std::all_of(celdas_.begin(), celdas_.end(), [](const QLineEdit* e) { return e->text().isEmpty(); });
}

void frmLista::vaciarFiltros()
{
    blCargando_ = true;
    for (QLineEdit* e : celdas_) e->clear();
    filtro_->limpiarFiltros();
    blCargando_ = false;
}

void frmLista::aplicarFiltro()
{
    // Applying keeps the column the user types in and starts again at the first row.
    const int col = columnaActual();
    const bool antes = blCargando_;
    blCargando_ = true;
    dgrLista_->clearSelection();
    if (filtro_->rowCount() > 0) dgrLista_->setCurrentIndex(filtro_->index(0, std::max(0, col)));
    if (!filtroActivo_ && filtro_->rowCount() > 0) dgrLista_->selectRow(0);
    blCargando_ = antes;
}

void frmLista::activarFiltro(int columna)
{
    filtroActivo_ = true;
    if (columna >= 0 && filtro_->rowCount() > 0) dgrLista_->setCurrentIndex(filtro_->index(std::max(0, filaActual()), columna));
    else if (columna >= 0) dgrLista_->setProperty("columnaActual", columna);
    if (QLineEdit* e = celdaFiltro(columna)) e->setFocus();
}

void frmLista::dejarFiltro()
{
    filtroActivo_ = false;
    dgrLista_->setFocus();
    const int f = filaActual() < 0 ? 0 : filaActual();
    if (filtro_->rowCount() > 0) ponerFilaActual(f);
}

// ---- rows and columns of the view ----

FiltroGrid* frmLista::filtro() const
{
    esperarCarga();
    return filtro_;
}

QTableView* frmLista::lista() const
{
    esperarCarga();
    return dgrLista_;
}

ModeloLista* frmLista::modelo() const
{
    esperarCarga();
    return modelo_;
}

int frmLista::filas() const
{
    esperarCarga();
    return filtro_->rowCount();
}

QString frmLista::textoCelda(int fila, int columna) const
{
    esperarCarga();
    return filtro_->index(fila, columna).data(Qt::DisplayRole).toString();
}

int frmLista::filaActual() const
{
    esperarCarga();
    const QModelIndex i = dgrLista_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void frmLista::ponerFilaActual(int fila)
{
    esperarCarga();
    const int col = std::max(0, columnaActual());
    dgrLista_->setCurrentIndex(filtro_->index(fila, col));
    dgrLista_->clearSelection();
    if (!filtroActivo_) dgrLista_->selectRow(fila);
    dgrLista_->setCurrentIndex(filtro_->index(fila, col));
}

int frmLista::columnaActual() const
{
    const QModelIndex i = dgrLista_->currentIndex();
    if (i.isValid()) return i.column();
    const QVariant c = dgrLista_->property("columnaActual");
    return c.isValid() ? c.toInt() : -1;
}

void frmLista::seleccionarFilas(const QList<int>& filas)
{
    esperarCarga();
    auto* sel = dgrLista_->selectionModel();
    sel->clearSelection();
    for (int f : filas) {
        sel->select(filtro_->index(f, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        sel->setCurrentIndex(filtro_->index(f, std::max(0, columnaActual())), QItemSelectionModel::NoUpdate);
    }
    filtroActivo_ = false;
}

bool frmLista::estaVisibleColumna(int columna) const { return !dgrLista_->isColumnHidden(columna); }

int frmLista::columnasVisibles() const
{
    int n = 0;
    for (int c = 0; c < filtro_->columnCount(); ++c)
        if (!dgrLista_->isColumnHidden(c)) ++n;
    return n;
}

QString frmLista::textoColumnaActual(int columna) const
{
    const int f = filaActual();
    return f < 0 ? QString() : textoCelda(f, columna);
}

// ---- loading a list ----

void frmLista::colores(bool lista)
{
    dgrLista_->setStyleSheet(lista ? QStringLiteral("QTableView { background: black; color: white; }")
                                   : QStringLiteral("QTableView { background: white; color: black; }"));
}

void frmLista::Buscar(quint8 byTB, QString& stTexto)
{
    esperarCarga();
    // Start of every call.
    dtpFecha_->hide();
    dgrLista_->setSelectionMode(QAbstractItemView::SingleSelection);
    colores(false);
    llnIDPrecioBusqueda = 0;
    {
        const QSignalBlocker b(chkRefresh_);
        chkRefresh_->setChecked(Val(LeerRegistro(QStringLiteral("Refresh"), 3, kSubclave)) == 1);
    }
    const bool mismo = byTB == byUltima;
    if (!mismo) {
        byUltima = byTB;
        vaciarFiltros();
    }
    pref_ = PreferenciasLista::actuales();
    const bool coloresPrecio = pref_.blListaPreciosH && !pref_.blPreciosDescrip;

    QString busqueda;
    if ((byTB == 28 || byTB == 50) && mismo && !chkRefresh_->isChecked() && modelo_->abierta()) {
        // The kept list is shown again, whatever point of sale is asked for.
        const auto [texto, numero] = LeerTextoNumero(stTexto, 16);
        inParametro_ = numero;
        if (coloresPrecio) colores(true);
        const int cb = columnaDeCaption(stColumnaBusqueda_);
        busqueda = texto;
        if (busqueda.isEmpty() && cb >= 0) busqueda = celdaFiltro(cb)->text();
        blCargando_ = true;
        for (int c = 0; c < int(celdas_.size()); ++c)
            if (c != cb) celdas_[size_t(c)]->clear();
        filtro_->limpiarFiltros();
        if (cb >= 0) {
            celdas_[size_t(cb)]->setText(busqueda);
            filtro_->setFiltro(cb, busqueda);
        }
        blCargando_ = false;
    } else {
        stTablaNueva_.clear();
        stValoresNuevos_.clear();
        posicionTexto_ = -1;
        crearAlAceptar_ = false;
        stTexto.replace(QLatin1Char('\''), QStringLiteral("´"));
        const DefinicionLista d = DefinirLista(byTB, stTexto, stTipoB, pref_, lblTitulo_->text());
        if (byTB == 36) stTipoB.clear();
        // Only the stock lists keep what the search cell holds from one load to the next.
        if (!d.conservarBusqueda) vaciarFiltros();
        cargar(d, pref_);
        busqueda = def_.textoBusqueda;
        if (def_.conservarBusqueda && busqueda.isEmpty()) {
            if (QLineEdit* e = celdaFiltro(stColumnaBusqueda_)) busqueda = e->text();
        }
        if (byTB == 50 || (byTB == 28 && coloresPrecio && !pref_.blPreciosDescrip)) colores(true);
        if (def_.seleccionMultiple) dgrLista_->setSelectionMode(QAbstractItemView::MultiSelection);
    }

    // Placing the search text in the search column's filter cell. A list opened with a text
    // shows the rows that match it, none if none do (a scanned code nobody holds).
    const int cb = columnaDeCaption(stColumnaBusqueda_);
    textoApertura_ = cb >= 0 ? busqueda : QString();
    filtro_->setConservarSinFilas(!textoApertura_.isEmpty());
    blCargando_ = true;
    if (!busqueda.isEmpty() && cb >= 0) {
        celdas_[size_t(cb)]->setText(busqueda);
        filtro_->setFiltro(cb, busqueda);
    }
    blCargando_ = false;
    filtroActivo_ = true;
    if (cb >= 0) {
        if (filtro_->rowCount() > 0) dgrLista_->setCurrentIndex(filtro_->index(0, cb));
        dgrLista_->setProperty("columnaActual", cb);
    }
    aplicarFiltro();
    stTexto = busqueda;
}

namespace {
// Kind 28 lists stock with prices, kind 50 with costs.
bool cargarExistencias(ModeloLista& modelo, int tipo, int idPVenta, const PreferenciasLista& pref, bool soloColumnas = false)
{
    return tipo == 28 ? CargarExistencias(modelo, idPVenta, pref, soloColumnas) : CargarCostos(modelo, idPVenta, pref, soloColumnas);
}
} // namespace

void frmLista::cargar(const DefinicionLista& d, const PreferenciasLista& pref)
{
    const QString tituloAntes = lblTitulo_->text();
    const QString columnaAntes = stColumnaBusqueda_;
    def_ = d;
    inParametro_ = d.parametro;
    if (d.especial) {
        const QScopedValueRollback cambio(blCargando_, true);
        if (!cargarEnHilo(d, pref)) cargarExistencias(*modelo_, d.tipo, d.parametro, pref);
        // Once the stock list is loaded, what follows cannot keep it from the user.
        try {
            if (d.tiposClientes) cargarTiposClientes();
        } catch (const ErrorBaseDatos&) {
        }
    } else {
        if (esDeFecha(d.tipo)) {
            if (d.sql.isEmpty()) {
                // A mode without a query of its own runs the previous date list again.
                if (defFecha_.sql.isEmpty())
                    throw ErrorBaseDatos(QStringLiteral("0"), QStringLiteral("No hay consulta para la lista."));
                const DefinicionLista previa = defFecha_;
                def_.sql = previa.sql;
                def_.parametros = previa.parametros;
                def_.posicionFecha = previa.posicionFecha;
            } else {
                defFecha_ = d;
            }
            const QSignalBlocker b(dtpFecha_);
            dtpFecha_->setDate(QDate::currentDate().addDays(-d.diasAtras));
            dtpFecha_->show();
        }
        ejecutarConsulta();
        if (d.tiposClientes) cargarTiposClientes();
    }
    lblTitulo_->setText(d.conservarTitulo ? tituloAntes : d.titulo);
    stColumnaBusqueda_ = d.conservarColumna ? columnaAntes : d.columnaBusqueda;
    stTablaNueva_ = d.tablaNueva;
    stValoresNuevos_ = d.valoresNuevos;
    posicionTexto_ = d.posicionTexto;
    crearAlAceptar_ = d.crearAlAceptar;
    modelo_->colorearFilas(modelo_->indiceColumna(QStringLiteral("Existencia")) >= 0 || d.colorPorEstado,
                           pref.blListaPreciosH && !pref.blPreciosDescrip, d.colorPorEstado);
    if (!d.especial) {
        enlazar();
        return;
    }
    try {
        enlazar();
    } catch (const ErrorBaseDatos&) {
        blCargando_ = false;
    }
}

bool frmLista::cargarEnHilo(const DefinicionLista& d, const PreferenciasLista& pref)
{
    // A stock list of a whole catalogue takes a few tenths of a second to read and sort: the
    // dialog shows its columns and takes typing at once while another thread, on a connection
    // of its own, reads the rows. Inside an operation the rows it has written but not committed
    // are only on the shared connection, so the list is read there.
    const DatosConexion datos = DatosConexionActual();
    if (Transaccion::enCurso() || !ConexionLectura::posible(datos)) return false;
    const int tipo = d.tipo;
    const int idPVenta = d.parametro;
    if (!cargarExistencias(*modelo_, tipo, idPVenta, pref, true)) return true; // the list stays empty, as the load said
    const int numero = ++numeroCarga_;
    auto leido = std::make_shared<Leido>();
    leido_ = leido;
    const QString busqueda = d.conservarColumna ? stColumnaBusqueda_ : d.columnaBusqueda;
    carga_ = hilo_.ejecutar(datos, [this, leido, tipo, idPVenta, pref, numero, busqueda, antes = alLeerEnHilo](bool conectada) {
        // The window hears of the end however the read ends, a failure included.
        const auto avisar = qScopeGuard([this, numero] {
            QMetaObject::invokeMethod(this, [this, numero] { alLlegarCarga(numero); }, Qt::QueuedConnection);
        });
        if (antes) antes();
        if (!conectada) return;
        ModeloLista modelo;
        cargarExistencias(modelo, tipo, idPVenta, pref);
        // The cells the first key filters, read here rather than inside that key.
        const auto& cols = modelo.columnas();
        for (int c = 0; c < int(cols.size()); ++c)
            if (cols[size_t(c)].campo == busqueda) leido->columna = c;
        leido->celdas = FiltroGrid::leerCeldas(modelo, leido->columna);
        leido->contenido = modelo.soltar();
    });
    return true;
}

void frmLista::esperarCarga() const
{
    if (carga_.valid()) const_cast<frmLista*>(this)->recibirCarga();
}

void frmLista::recibirCarga()
{
    auto futuro = std::move(carga_);
    const auto resultado = std::move(leido_);
    futuro.get();
    std::optional<ModeloLista::Contenido> leido = std::move(resultado->contenido);
    if (leido && leido->columnas.size() == modelo_->columnas().size()) {
        const QScopedValueRollback cambio(blCargando_, true);
        modelo_->tomar(std::move(*leido));
        filtro_->tomarCeldas(resultado->columna, std::move(resultado->celdas));
    } else {
        // No connection of its own, or the price names changed meanwhile: read here, and the
        // columns are set up again.
        {
            const QScopedValueRollback cambio(blCargando_, true);
            cargarExistencias(*modelo_, def_.tipo, inParametro_, pref_);
        }
        enlazar();
    }
    // As a search places itself once its rows are there.
    const int cb = columnaDeCaption(stColumnaBusqueda_);
    if (cb >= 0 && filtro_->rowCount() > 0) dgrLista_->setCurrentIndex(filtro_->index(0, cb));
    aplicarFiltro();
}

void frmLista::alLlegarCarga(int numero)
{
    // Already taken by a wait, or the notice of a load that a wait took before this one began.
    if (!carga_.valid() || numero != numeroCarga_) return;
    try {
        recibirCarga();
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.textoDosLineas(), Estilo::Critico, QStringLiteral("Error"));
    }
}

void frmLista::ejecutarConsulta()
{
    QVariantList valores = def_.parametros;
    if (def_.posicionFecha >= 0 && def_.posicionFecha < valores.size()) valores[def_.posicionFecha] = dtpFecha_->date();
    QSqlQuery q = EjecutarSql(def_.sql, valores);
    // The header still holds the previous list's hidden sections while the columns change:
    // their resizes are no user's widths (the client list once came up with every column hidden).
    const QScopedValueRollback cambio(blCargando_, true);
    modelo_->cargar(q);
}

void frmLista::cargarTiposClientes()
{
    tiposClientes_.clear();
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdTipoC, Cliente FROM TipoClientes"));
    while (q.next()) tiposClientes_.insert(q.value(0).toInt(), q.value(1).toString());
}

void frmLista::enlazar()
{
    blCargando_ = true;
    filtro_->setSourceModel(modelo_);
    {
        const QSignalBlocker b(zonaAgrupar_);
        zonaAgrupar_->limpiar();
    }
    filtro_->ordenarPor({});
    filtro_->limpiarFiltros();
    const auto& cols = modelo_->columnas();
    for (int c = 0; c < int(cols.size()); ++c) {
        dgrLista_->setColumnHidden(c, false);
        FiltroGrid::Tipo t = FiltroGrid::Tipo::Ninguno;
        switch (cols[size_t(c)].tipo) {
        case TipoCampo::Entero:
        case TipoCampo::Numero: t = FiltroGrid::Tipo::Numero; break;
        case TipoCampo::Fecha: t = FiltroGrid::Tipo::Fecha; break;
        case TipoCampo::Texto: t = FiltroGrid::Tipo::Texto; break;
        case TipoCampo::Otro: break;
        }
        filtro_->setTipoColumna(c, t);
    }
    // Filter cells that survive a reload of the same kind keep filtering.
    QStringList antes;
    for (QLineEdit* e : celdas_) antes << e->text();
    crearFiltros();
    for (int c = 0; c < int(celdas_.size()) && c < antes.size(); ++c) {
        celdas_[size_t(c)]->setText(antes.at(c));
        if (!antes.at(c).isEmpty()) filtro_->setFiltro(c, antes.at(c));
    }
    blCargando_ = false;
    filtro_->prepararColumna(columnaDeCaption(stColumnaBusqueda_));

    // Narrow window for short lists, wide for the others.
    if (cols.size() <= 3) resize(488 + 40, 155 + 110);
    else resize(720 + 47, 262 + 48);
    FormatearColumnas();
}

// ---- column formats ----

void frmLista::FormatearColumnas()
{
    if (!modelo_->abierta()) return;
    const bool antes = blCargando_;
    blCargando_ = true;
    const int n = int(modelo_->columnas().size());
    for (int c = 0; c < n; ++c) {
        Columna& col = modelo_->columna(c);
        const QString campo = col.campo.toUpper();
        if (campo == QLatin1String("COSTO")) {
            QSqlQuery u = EjecutarSql(QStringLiteral("SELECT IdEmpleado, IdUsuario, Usuario, Clave, Estado FROM Usuarios WHERE IdUsuario = ?"),
                                      {sgIdUsuario});
            if (u.next()) {
                const bool privilegiado = (u.value(2).toString() == QLatin1String("Administrador") || u.value(0).toInt() == 1)
                                          && u.value(4).toInt() != 0;
                col.visible = privilegiado;
                col.redimensionable = privilegiado;
            }
        }
        if (campo.startsWith(QLatin1String("ID")) || campo == QLatin1String("ESTADO")) {
            col.visible = false;
            col.redimensionable = false;
        }
        // The size the data model gives a text field; an unbounded or computed text is long.
        const int largo = col.tipo != TipoCampo::Texto ? 0 : col.largo > 0 ? col.largo : LargoDefinido(col.campo);
        const FormatoColumna f = FormatoPorTipo(col.tipo, largo, modelo_->filas() > 0 ? modelo_->valor(0, c) : QVariant(),
                                                {50, 50, QStringLiteral("Q###,##") + pref_.stFormatoPrecio});
        if (f.ancho > 0) col.ancho = f.ancho;
        if (col.tipo == TipoCampo::Numero || col.tipo == TipoCampo::Fecha) col.formato = f.formato;
        if (f.alineacion) col.alineacion = f.alineacion;
        dgrLista_->setColumnHidden(c, !col.visible);
        if (col.ancho > 0) dgrLista_->setColumnWidth(c, col.ancho);
        dgrLista_->horizontalHeader()->setSectionResizeMode(c, col.redimensionable ? QHeaderView::Interactive : QHeaderView::Fixed);
    }
    // The widths the user left apply only where more than one column shows.
    if (columnasVisibles() > 1) RestaurarAnchosColumnas(dgrLista_, kSubclave);
    dgrLista_->viewport()->update(); // the new display formats show at once
    blCargando_ = antes;
    situarFiltros();
    dgrPrecios_->resize(dgrLista_->size());
    txtNotas_->resize(dgrLista_->size());
}

// ---- choosing ----

void frmLista::Elegir()
{
    esperarCarga();
    lstTexto.clear();
    bool elegida = false;
    const int cb = columnaDeCaption(stColumnaBusqueda_);
    const int cc = columnaActual();
    QLineEdit* celdaActual = celdaFiltro(cc);
    if (filtroActivo_ && cb >= 0 && !celdas_[size_t(cb)]->text().isEmpty()) {
        const QString tecleado = celdaActual ? celdaActual->text() : QString();
        lstTexto = tecleado;
        if (filas() > 0) {
            filtroActivo_ = false;
            if (filaActual() < 0) ponerFilaActual(0);
            const QString t = tecleado.toUpper();
            const bool consumidor = t == QLatin1String("CF") || t == QLatin1String("C/F");
            // A filter that leaves one row names that row, whatever part of it was typed.
            const bool unica = filas() == 1 && !filtro_->filtroDescartado();
            if (unica) ponerFilaActual(0);
            const QString celda = textoColumnaActual(cc);
            if ((unica || t == celda.trimmed().toUpper()) && !consumidor) lstTexto = celda;
            else filtroActivo_ = true;
        }
    } else if (!filtroActivo_) {
        lstTexto = textoColumnaActual(cb);
    } else if (filtroVacio() && filaActual() >= 0 && dgrLista_->selectionModel()->isRowSelected(filaActual(), {})) {
        // Nothing typed: Enter takes the row the list shows highlighted, as a double click does.
        filtroActivo_ = false;
        lstTexto = textoColumnaActual(cb);
    }

    if (filaActual() >= 0 && !filtroActivo_) {
        elegida = true;
        const int fila = filaActual();
        llnId = int(RedondeoBancario(Val(textoCelda(fila, 0))));
        const QModelIndexList sel = dgrLista_->selectionModel()->selectedRows();
        if (sel.size() > 1) {
            QStringList ids;
            for (const QModelIndex& i : sel) ids << QString::number(RedondeoBancario(Val(textoCelda(i.row(), 0))));
            lstTexto = ids.join(QLatin1Char(','));
        }
        copiarExtras(filtro_->mapToSource(filtro_->index(fila, 0)).row());
    }
    // A code or bar code typed whole names its item, though the list searches by name.
    if (!elegida && (def_.tipo == 28 || def_.tipo == 50) && cb >= 0) {
        const int r = FilaPorCodigo(*modelo_, celdas_[size_t(cb)]->text());
        if (r >= 0) {
            elegida = true;
            llnId = modelo_->valor(r, 0).toInt();
            lstTexto = modelo_->valor(r, 4).toString();
            copiarExtras(r);
        }
    }
    if (!elegida) llnId = 0;

    if (!stTablaNueva_.isEmpty() && llnId == 0 && celdaActual && !celdaActual->text().isEmpty()) {
        if (ofrecerCreacion()) done(QDialog::Accepted);
        return;
    }
    if (lstTexto.isEmpty()) llnId = -1;
    done(llnId == -1 ? QDialog::Rejected : QDialog::Accepted);
}

void frmLista::copiarExtras(int filaModelo)
{
    for (size_t i = 0; i < lnIdsExtra.size(); ++i) {
        // A missing or empty field ends the copying; the rest stay 0.
        const int c = int(i) + 1;
        if (c >= int(modelo_->columnas().size())) break;
        const QVariant v = modelo_->valor(filaModelo, c);
        if (v.isNull()) break;
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok) break;
        lnIdsExtra[i] = int(RedondeoBancario(d));
    }
}

bool frmLista::ofrecerCreacion()
{
    QLineEdit* celda = celdaFiltro(columnaActual());
    const QString tecleado = celda->text();
    const int r = MostrarMensaje(QStringLiteral("No existe el Registro") + QLatin1Char('\r') + tecleado + QLatin1Char('\r')
                                     + QStringLiteral("¿Desea crearlo?"),
                                 Estilo::SiNo + Estilo::Pregunta, QStringLiteral("Pregunta"));
    if (r != Respuesta::Si) return false;
    // An apostrophe is stored as an accent, as the search text has it.
    QString texto = tecleado;
    texto.replace(QLatin1Char('\''), QStringLiteral("´"));
    if (crearAlAceptar_) {
        llnId = 0;
        lstTexto = texto;
        std::fill(lnIdsExtra.begin(), lnIdsExtra.end(), 0);
        return true;
    }
    QVariantList valores = stValoresNuevos_;
    if (posicionTexto_ >= 0 && posicionTexto_ < valores.size()) valores[posicionTexto_] = texto;
    const int clave = mdlPrincipal::InsertarRegistro(stTablaNueva_, modelo_->columnas().front().campo, 0, valores);
    if (clave <= 0) return false; // the failure was reported; no key of an unsaved row goes back
    AvisarCambioCatalogo(stTablaNueva_.section(QLatin1Char('('), 0, 0));
    llnId = clave;
    lstTexto = texto;
    std::fill(lnIdsExtra.begin(), lnIdsExtra.end(), 0);
    return true;
}

void frmLista::Cancelar(bool conShift)
{
    llnId = -1;
    lstTexto.clear();
    if (conShift) byUltima = 0;
    done(QDialog::Rejected);
}

// ---- refresh and date ----

void frmLista::Refrescar()
{
    esperarCarga();
    chkRefresh_->setChecked(!chkRefresh_->isChecked());
    if (pref_.stCodigoCosto.isEmpty()) {
        if (def_.especial) {
            const QScopedValueRollback cambio(blCargando_, true);
            cargarExistencias(*modelo_, def_.tipo, inParametro_, pref_);
        } else if (!def_.sql.isEmpty()) {
            ejecutarConsulta();
        }
    }
    enlazar();
    aplicarFiltro();
}

void frmLista::cambioRefresco()
{
    GuardarRegistro(QStringLiteral("Refresh"), chkRefresh_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), 3, kSubclave);
    if (dgrLista_->isVisible()) dgrLista_->setFocus();
}

void frmLista::cambioFecha()
{
    if (!dtpFecha_->date().isValid() || !modelo_->abierta() || !esDeFecha(def_.tipo) || def_.sql.isEmpty()) return;
    ejecutarConsulta();
    enlazar();
    aplicarFiltro();
}

// ---- price consultation, notes and documents ----

// The stock list holds services under the product column: its IdTipo tells them apart, so
// that a service row never shows the prices, notes or documents of a product with its id.
bool frmLista::filaEsServicio(int fila) const
{
    const int c = modelo_->indiceColumna(QStringLiteral("IdTipo"));
    return c >= 0 && filtro_->index(fila, c).data(Qt::EditRole).toInt() == 2;
}

void frmLista::ConsultarPreciosActual()
{
    esperarCarga();
    if (filaActual() < 0 || modelo_->columnas().empty()) return;
    const QString primera = modelo_->columnas().front().campo;
    const int fila = filaActual();
    const int id = int(Val(textoCelda(fila, 0)));
    auto mostrar = [&](std::vector<FilaPrecio> filas) {
        lrsPrecios_ = std::move(filas);
        modeloPrecios_->setRowCount(0);
        const QString formato = QStringLiteral("Q###,##") + pref_.stFormatoPrecio;
        for (const FilaPrecio& f : lrsPrecios_) {
            static const char* const pagos[] = {"Cualquier", "Contado", "Crédito"};
            QList<QStandardItem*> items;
            items << new QStandardItem(QString::number(f.idPrecio)) << new QStandardItem(QString::number(f.idProSer))
                  << new QStandardItem(QString::number(f.idTipo))
                  << new QStandardItem(f.precio ? FormatoNumero(*f.precio, formato) : QString())
                  << new QStandardItem(tiposClientes_.value(f.idTipoC)) << new QStandardItem(f.descripcion)
                  << new QStandardItem(TextoValor(f.cMin)) << new QStandardItem(QString::number(f.pred))
                  << new QStandardItem(f.tipoPago >= 0 && f.tipoPago <= 2 ? QString::fromUtf8(pagos[f.tipoPago]) : QString())
                  << new QStandardItem;
            modeloPrecios_->appendRow(items);
        }
        dgrPrecios_->setColumnHidden(cpCambio, true);
        dgrPrecios_->show();
        dgrPrecios_->raise();
        dgrPrecios_->setFocus();
        if (!lrsPrecios_.empty()) dgrPrecios_->setCurrentIndex(modeloPrecios_->index(0, cpPrecio));
    };
    const QString p = primera.toUpper();
    const bool servicio = filaEsServicio(fila);
    if ((p == QLatin1String("IDPRODUCTO") || p == QLatin1String("IDPROSER")) && !servicio
        && lblTitulo_->text().contains(QLatin1String("F2:"))) {
        try {
            if (modelo_->columnas().size() < 2) throw std::out_of_range("sin segunda columna");
            bool ok = false;
            const int derivado = textoCelda(fila, 1).toInt(&ok);
            if (!ok) throw std::invalid_argument("sin presentación");
            mostrar(ConsultarPrecios(1, id, derivado, pref_));
        } catch (...) {
            try {
                mostrar(ConsultarPrecios(1, id, 0, pref_));
            } catch (...) {
            }
        }
    } else if (p == QLatin1String("IDSERVICIO") || (servicio && lblTitulo_->text().contains(QLatin1String("F2:")))) {
        try {
            mostrar(ConsultarPrecios(2, id, 0, pref_));
        } catch (...) {
        }
    }
}

void frmLista::CerrarPrecios()
{
    dgrPrecios_->hide();
    dgrLista_->setFocus();
}

void frmLista::TomarPrecio()
{
    const QModelIndex i = dgrPrecios_->currentIndex();
    if (!i.isValid() || i.row() >= int(lrsPrecios_.size())) return;
    const bool permitido = autorizarAcceso ? autorizarAcceso(1) : false;
    if (!permitido) return;
    llnIDPrecioBusqueda = lrsPrecios_[size_t(i.row())].idPrecio;
    dgrPrecios_->hide();
    filtroActivo_ = false;
    Elegir();
}

void frmLista::MostrarNotas()
{
    esperarCarga();
    if (modelo_->columnas().empty() || filaActual() < 0) return;
    const QString primera = modelo_->columnas().front().campo.toUpper();
    QString tabla, campo;
    if (primera == QLatin1String("IDPRODUCTO") && !filaEsServicio(filaActual())) {
        tabla = QStringLiteral("Productos");
        campo = QStringLiteral("IdProducto");
    } else if (primera == QLatin1String("IDSERVICIO") || filaEsServicio(filaActual())) {
        tabla = QStringLiteral("Servicios");
        campo = QStringLiteral("IdServicio");
    } else {
        return;
    }
    const int id = int(Val(textoCelda(filaActual(), 0)));
    txtNotas_->setPlainText(mdlPrincipal::ObtenerDato(tabla, QStringLiteral("Descripcion"), campo + QStringLiteral(" = ?"), {id}));
    txtNotas_->show();
    txtNotas_->raise();
    txtNotas_->setFocus();
}

void frmLista::AdjuntarDocumentos()
{
    esperarCarga();
    if (modelo_->columnas().empty() || filaActual() < 0) return;
    if (modelo_->columnas().front().campo.toUpper() != QLatin1String("IDPRODUCTO") || filaEsServicio(filaActual())) return;
    const int id = int(Val(textoCelda(filaActual(), 0)));
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Archivo FROM Documentacion WHERE IdProducto = ? ORDER BY IdDoc"), {id});
    QStringList archivos;
    while (q.next()) archivos << q.value(0).toString();
    if (archivos.isEmpty()) {
        MostrarMensaje(QStringLiteral("No hay ningún documento \r\npara este producto."), Estilo::Exclamacion, QString());
    } else if (archivos.size() == 1) {
        if (!archivos.front().trimmed().isEmpty() && abrirDocumento) abrirDocumento(archivos.front());
    } else if (elegirDocumentos) {
        const std::optional<int> elegidos = elegirDocumentos(id);
        if (elegidos && *elegidos > 0)
            MostrarMensaje(QStringLiteral("Se adjuntaron %1 documentos \r\npara E-Mail.").arg(*elegidos), Estilo::Informacion, QString());
    }
}

// ---- showing ----

namespace {

// While the list is open: keys addressed to the windows that were open before it go to the
// list, and their mouse input is refused. The window system moves the keyboard focus to a new
// window a moment after it shows, and the keys typed meanwhile (a scanner's code, the letters
// after the first) still arrive for the old window: under a modal list Qt would drop them.
class GuardiaDeEntrada : public QObject {
public:
    GuardiaDeEntrada(QDialog* lista, QList<QPointer<QWidget>> ventanas) : lista_(lista), ventanas_(std::move(ventanas))
    {
        qApp->installEventFilter(this);
    }
    ~GuardiaDeEntrada() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::WindowActivate:
        case QEvent::ActivationChange:
            break;
        default:
            return false;
        }
        auto* w = qobject_cast<QWidget*>(o);
        // Once the list has closed, what reaches the windows behind is theirs again, also while
        // its loop winds down.
        if (!w || !lista_ || !lista_->isVisible() || !deVentanaAnterior(w)) return false;
        if (e->type() == QEvent::WindowActivate || e->type() == QEvent::ActivationChange) {
            // A click there may still activate that window; the list takes the keyboard back,
            // unless it may not have it yet: then the window behind keeps it for the list.
            if (w->isWindow() && w->isActiveWindow())
                QTimer::singleShot(0, lista_, [l = lista_] {
                    if (l->windowHandle() && !(l->windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus)) l->activateWindow();
                });
            return true;
        }
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) ReenviarTecla(static_cast<QKeyEvent*>(e), lista_);
        return true;
    }

private:
    bool deVentanaAnterior(QWidget* w) const
    {
        const QWidget* ventana = w->window();
        if (ventana == lista_) return false;
        for (const QPointer<QWidget>& v : ventanas_)
            if (v == ventana) return true;
        return false;
    }

    QPointer<QDialog> lista_;
    QList<QPointer<QWidget>> ventanas_;
};

} // namespace

int frmLista::exec()
{
    if (enExec_) return QDialog::Rejected;
    QWidget* abridor = VentanaDelTeclado();
    if (abridor == this) abridor = nullptr;
    abridor_ = abridor;
    QList<QPointer<QWidget>> anteriores;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible()) anteriores << w;

    QPointer<frmLista> yo(this);
    enExec_ = true;
    setResult(QDialog::Rejected);
    setWindowModality(Qt::NonModal);
    winId();
    // Kept above the window that opened it, as a modal list was.
    windowHandle()->setTransientParent(abridor ? abridor->windowHandle() : nullptr);
    QEventLoop bucle;
    const auto fin = connect(this, &QDialog::finished, &bucle, &QEventLoop::quit);
    {
        GuardiaDeEntrada guardia(this, anteriores);
        show();
        if (isVisible()) bucle.exec(QEventLoop::DialogExec);
    }
    if (!yo) return QDialog::Rejected;
    disconnect(fin);
    enExec_ = false;
    abridor_ = nullptr;
    if (abridor) abridor->activateWindow();
    return result();
}

void frmLista::setVisible(bool visible)
{
    // Closed with the keyboard, the list hands it to its window itself: the keys that follow (a
    // scan it gave back) would otherwise go nowhere until the window manager chose a window.
    if (!visible && abridor_ && isVisible())
        return PasarTecladoAntesDeCerrar(this, abridor_, [this] { QDialog::setVisible(false); });
    QDialog::setVisible(visible);
}

// ---- keys and mouse ----

bool frmLista::tecla(int key, Qt::KeyboardModifiers mods, const QString& texto)
{
    // Typing goes on while the rows are read; every other key needs them.
    const bool escritura = key == Qt::Key_Backspace || (texto.size() == 1 && texto.at(0).isPrint());
    if (carga_.valid() && !escritura) {
        try {
            esperarCarga();
        } catch (const ErrorBaseDatos& e) {
            MostrarMensaje(e.textoDosLineas(), Estilo::Critico, QStringLiteral("Error"));
            return true;
        }
    }
    if (!dgrPrecios_->isHidden()) {
        if (key == Qt::Key_Escape || (key == Qt::Key_Left && dgrPrecios_->currentIndex().column() == cpPrecio)) {
            CerrarPrecios();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TomarPrecio();
            return true;
        }
        return false;
    }
    if (!txtNotas_->isHidden()) {
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtNotas_->hide();
            dgrLista_->setFocus();
            return true;
        }
        return false;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Elegir();
        return true;
    case Qt::Key_Escape:
        Cancelar(mods & Qt::ShiftModifier);
        return true;
    case Qt::Key_F2:
        ConsultarPreciosActual();
        return true;
    case Qt::Key_F3:
        MostrarNotas();
        return true;
    case Qt::Key_F5:
        Refrescar();
        return true;
    case Qt::Key_F12:
        AdjuntarDocumentos();
        return true;
    case Qt::Key_Right:
        if (!filtroActivo_ && columnaActual() == filtro_->columnCount() - 1) {
            ConsultarPreciosActual();
            return true;
        }
        return false;
    case Qt::Key_Down:
        if (filtroActivo_) {
            dejarFiltro();
            return true;
        }
        return false;
    case Qt::Key_Delete:
        if (filtroActivo_) {
            QLineEdit* e = celdaFiltro(columnaActual());
            if (e && e->hasSelectedText()) {
                e->clear();
                return true;
            }
        }
        return false;
    default:
        break;
    }
    if (!filtroActivo_ && texto.size() == 1) {
        const ushort c = texto.at(0).unicode();
        if (c <= 40 || c == 45 || c == 46 || c == 113) return c > 32; // swallowed, no search
        const int col = std::max(0, columnaActual());
        activarFiltro(col);
        if (QLineEdit* e = celdaFiltro(col)) e->setText(texto);
        return true;
    }
    return false;
}

bool frmLista::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // A key in the filter cells activates the filter row on that column.
        for (int c = 0; c < int(celdas_.size()); ++c)
            if (o == celdas_[size_t(c)] && !filtroActivo_) {
                filtroActivo_ = true;
                dgrLista_->setProperty("columnaActual", c);
                if (filtro_->rowCount() > 0) dgrLista_->setCurrentIndex(filtro_->index(std::max(0, filaActual()), c));
            }
        if (tecla(k->key(), k->modifiers(), k->text())) return true;
    } else if ((o == dgrLista_ || o == dgrLista_->horizontalHeader())
               && (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::StyleChange)) {
        situarFiltros();
    } else if (e->type() == QEvent::MouseButtonPress && o == dgrLista_->viewport()) {
        // A click in the list body leaves the filter row, so Enter or a double click then
        // chooses the row under the pointer.
        filtroActivo_ = false;
    } else if (e->type() == QEvent::FocusOut && (o == dgrPrecios_ || o == txtNotas_)) {
        static_cast<QWidget*>(o)->hide();
    } else if (e->type() == QEvent::FocusIn) {
        for (int c = 0; c < int(celdas_.size()); ++c)
            if (o == celdas_[size_t(c)]) {
                filtroActivo_ = true;
                dgrLista_->setProperty("columnaActual", c);
                if (filtro_->rowCount() > 0) dgrLista_->setCurrentIndex(filtro_->index(std::max(0, filaActual()), c));
            }
    }
    return QDialog::eventFilter(o, e);
}

void frmLista::keyPressEvent(QKeyEvent* e)
{
    if (!tecla(e->key(), e->modifiers(), e->text())) QDialog::keyPressEvent(e);
}

void frmLista::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Centred on the screen as designed, unless the user has dragged it elsewhere.
    if (!arrastrada_)
        if (const QScreen* pantalla = screen()) move(pantalla->availableGeometry().center() - rect().center());
    dgrPrecios_->hide();
    txtNotas_->hide();
    if (dgrLista_->isVisible()) activarFiltro(columnaDeCaption(stColumnaBusqueda_) >= 0 ? columnaDeCaption(stColumnaBusqueda_)
                                                                                         : columnaActual());
}

void frmLista::mousePressEvent(QMouseEvent* e)
{
    arrastrando_ = true;
    inicioArrastre_ = e->globalPosition().toPoint();
}

void frmLista::mouseMoveEvent(QMouseEvent* e)
{
    if (!arrastrando_) return;
    const QPoint p = e->globalPosition().toPoint();
    move(pos() + (p - inicioArrastre_));
    inicioArrastre_ = p;
    arrastrada_ = true;
}

void frmLista::mouseReleaseEvent(QMouseEvent*) { arrastrando_ = false; }
