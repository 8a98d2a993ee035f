/*
 * Runs one screen with two modes on one accept button: without a file it generates a catalogue
 * category into the grid, and with a file read it imports that file. Reading a file fills
 * archivo_, shows its rows, locks the inputs and raises blArchivoLeido, which btnAceptar_Click
 * tests to choose the mode. btnCancelar_Click undoes all of that and is also the last step of an
 * import and of the constructor. Export works on the grid's model together with the category and
 * dates remembered by generar(). Progress windows are closed before a result is announced.
 */
#include "sync/frmSincronizacion.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "reports/CategoriasReportes.h"
#include "reports/GridResultado.h"
#include "reports/SalidaReporte.h"
#include "schema/Esquema.h"
#include "search/Precios.h"
#include "shell/frmMnu.h"
#include "stock/ArchivoTraspaso.h"
#include "sync/CatalogoSincro.h"
#include "sync/ImportacionSincro.h"
#include "ui/DialogoArchivo.h"
#include "ui/Dialogos.h"
#include "ui/ExportarGrid.h"
#include "ui/frmMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace zelbo::sincro {

namespace {

const QString kTitulo = QStringLiteral("Sincro");

QDateEdit* fecha(QWidget* padre, const char* nombre)
{
    auto* d = Control<QDateEdit>(padre, nombre);
    d->setDisplayFormat(QStringLiteral("dd-MMM-yy"));
    d->setCalendarPopup(true);
    d->setDate(QDate::currentDate());
    return d;
}

reportes::OpcionesGrid opcionesGrid()
{
    reportes::OpcionesGrid o;
    o.ventana = kTitulo;
    return o;
}

// Progress after each step: the bar at whole percents, and the time left.
class Avance {
public:
    // Opens the progress window and starts the clock the time estimate is taken from, so it should
    // be built right before the work it measures.
    explicit Avance(const QString& texto)
    {
        Dialogos().progresoTipo(1);
        Dialogos().progresoMostrar(texto);
        reloj_.start();
    }
    // Closing here covers each way out of the scope, an exception included, so the callers need no
    // close of their own.
    ~Avance() { Dialogos().progresoCerrar(); }
    void operator()(qint64 hechas, qint64 total, qint64 pasos)
    {
        // Redraws only when the rounded percentage changes, to spare the window a repaint per row.
        // With 1000 steps, steps 5 to 14 all round to 1 and only step 5 draws. The final step
        // passes regardless, and porcentaje_ starts at -1 so that a first value of 0 is drawn too.
        const int ahora = int(std::lround(100.0 * double(hechas) / double(pasos)));
        if (ahora == porcentaje_ && hechas < total) return;
        porcentaje_ = ahora;
        Dialogos().progresoValor(std::min(ahora, 100));
        Dialogos().progresoMostrar(QStringLiteral("Tiempo estimado: ") + reportes::TiempoEstimado(reloj_.elapsed(), hechas, pasos));
    }

private:
    QElapsedTimer reloj_;
    int porcentaje_ = -1;
};

} // namespace

frmSincronizacion::frmSincronizacion(QWidget* padre)
    : MarcoDocumento(QStringLiteral("frmSincronizacion"), kTitulo, padre)
{
    PonerTitulo(QStringLiteral("Sincronización"));
    resize(800, 600);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(FilaTitulo());

    auto* datos = new QGridLayout;
    lblCategoria = Rotulo(this, "lblCategoria", QStringLiteral("Categoría:"));
    cmbTipoR = Control<QComboBox>(this, "cmbTipoR");
    lblDel = Rotulo(this, "lblDel", QStringLiteral("Del"));
    dtpFecha1 = fecha(this, "dtpFecha1");
    lblAl = Rotulo(this, "lblAl", QStringLiteral("Al"));
    dtpFecha2 = fecha(this, "dtpFecha2");
    chkMod = Control<QCheckBox>(this, "chkMod");
    chkMod->setText(QStringLiteral("Modificados"));
    chkMod->hide();
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Generar"), QStringLiteral("Generar (F10)"));
    btnExportar = Boton(this, "btnExportar", QStringLiteral("Exportar"), QStringLiteral("Exportar (Ctrl +E)"));
    btnImportar = Boton(this, "btnImportar", QStringLiteral("Importar"));
    btnEliminar = Boton(this, "btnEliminar", QStringLiteral("Eliminar"), QStringLiteral("Eliminar (Ctrl+D)"));
    btnCancelar = Boton(this, "btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    datos->addWidget(lblCategoria, 0, 0);
    datos->addWidget(cmbTipoR, 0, 1);
    datos->addWidget(chkMod, 0, 2);
    datos->addWidget(lblDel, 1, 0);
    datos->addWidget(dtpFecha1, 1, 1);
    datos->addWidget(lblAl, 1, 2);
    datos->addWidget(dtpFecha2, 1, 3);
    auto* botones = new QHBoxLayout;
    // Cancel stands in Delete's place: only one of the two shows.
    for (QPushButton* b : {btnAceptar, btnExportar, btnImportar, btnEliminar, btnCancelar}) botones->addWidget(b);
    datos->addLayout(botones, 2, 0, 1, 4);
    raiz->addLayout(datos);
    grdResultado = new reportes::GridResultado(opcionesGrid(), this);
    // A second name for the view inside grdResultado, not another widget; btnExportar_Click hands
    // it to ExportarGrid.
    dgrRpt = grdResultado->dgrRpt;
    raiz->addWidget(grdResultado, 1);

    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnExportar, &QPushButton::clicked, this, [this] { btnExportar_Click(); });
    connect(btnImportar, &QPushButton::clicked, this, [this] { btnImportar_Click(); });
    connect(btnEliminar, &QPushButton::clicked, this, [this] { btnEliminar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelar_Click(); });
    connect(cmbTipoR, &QComboBox::currentIndexChanged, this, [this] { cmbTipoR_Click(); });

    // While an import runs the screen takes no command of its own.
    teclas.al(Qt::Key_F10, [this] {
        // The shortcut does not pass through the button, so it has to test the enabled state that
        // a click would respect.
        if (!importando_ && btnAceptar->isEnabled()) btnAceptar_Click();
    });
    teclas.al(Qt::Key_Escape, [this] {
        if (!importando_) MenuAcciones();
    });
    teclas.al(Qt::Key_F4, Qt::AltModifier, [this] {
        if (!importando_) btnExt->click();
    });
    teclas.al(Qt::Key_F4, [] { Mnu().subHrCc_Click(); });

    Preparar();
    PonerNombreEmpresa();

    // The combo is already connected, so filling it would run cmbTipoR_Click for each index
    // change. The blocker holds until the constructor ends.
    const QSignalBlocker b(cmbTipoR);
    QStringList categorias = CategoriasSincro(blDerivados);
    categorias.sort(Qt::CaseInsensitive);
    cmbTipoR->addItems(categorias);
    // Adding items to an empty combo selects the first one; this takes the selection away so that
    // the user has to choose a category.
    cmbTipoR->setCurrentIndex(-1);
    btnCancelar_Click();
}

frmSincronizacion::~frmSincronizacion() = default;

// Returns the screen to its starting state: no file, inputs unlocked, Delete shown in place of
// Cancel, and an empty grid. It must undo whatever mostrarArchivo() sets, so a control locked or
// hidden there needs its counterpart here.
void frmSincronizacion::btnCancelar_Click()
{
    // The kind text, the flag and the file go together: btnAceptar_Click dereferences archivo_ as
    // soon as blArchivoLeido is true.
    btnAceptar->setProperty("Tag", QString());
    blArchivoLeido = false;
    archivo_.reset();
    cmbTipoR->setEnabled(true);
    cmbTipoR->show();
    lblCategoria->setText(QStringLiteral("Categoría:"));
    dtpFecha1->setEnabled(true);
    dtpFecha2->setEnabled(true);
    btnExportar->setEnabled(false);
    btnImportar->setEnabled(true);
    btnEliminar->show();
    btnCancelar->hide();
    grdResultado->Preparar();
    grdResultado->modelo()->vaciar();
    grdResultado->Mostrar(QString(), {}, {});
}

void frmSincronizacion::cmbTipoR_Click()
{
    chkMod->setChecked(false);
    const QString c = cmbTipoR->currentText();
    // Only these three categories offer the filter. generar() ignores the box while it is hidden,
    // so a leftover check mark cannot affect another category.
    chkMod->setVisible(c == kServicios || c == kDerivados || c == kProductos);
}

// Locks or frees the screen around an import. Export and Import are not listed because
// mostrarArchivo() has already disabled them, and Delete is hidden by then. importando_ is needed
// besides the disabled buttons because the keyboard shortcuts test it.
void frmSincronizacion::ocupado(bool si)
{
    importando_ = si;
    for (QPushButton* b : {btnAceptar, btnCancelar, btnExt, btnMin}) b->setEnabled(!si);
}

void frmSincronizacion::btnAceptar_Click()
{
    if (importando_) return;
    if (!blArchivoLeido) {
        generar();
        return;
    }
    const QString pregunta = QStringLiteral("Se importaran ") + QString::number(archivo_->filas.size()) +
                             QStringLiteral(" registros\r¿Desea continuar?");
    // Any answer but yes leaves the file loaded, so the user can accept again or cancel.
    if (MostrarMensaje(pregunta, Estilo::SiNo | Estilo::Pregunta, kTitulo) != Respuesta::Si) return;
    // toString() gives a separate string that lives until the call returns, so the reset at the
    // end of ImportarDatos can clear the property without touching the argument.
    ImportarDatos(btnAceptar->property("Tag").toString());
}

void frmSincronizacion::generar()
{
    PedidoCatalogo p;
    p.categoria = cmbTipoR->currentText();
    // The filter counts only when its box is both on screen and checked.
    p.modificados = chkMod->isVisible() && chkMod->isChecked();
    p.del = dtpFecha1->date();
    p.al = dtpFecha2->date();
    Dialogos().progresoTipo(2);
    Dialogos().progresoMostrar(QStringLiteral("Generando Reporte..."));
    grdResultado->Preparar();
    Generado g = Generado::Nada;
    try {
        g = GenerarCatalogo(p, *grdResultado->modelo(), lista::PreferenciasLista::actuales());
    } catch (const ErrorBaseDatos& e) {
        // The progress window goes first so that it does not stay up beside the error message.
        // Rows loaded before the failure are dropped and export is disabled, so a partial
        // catalogue cannot be exported.
        Dialogos().progresoCerrar();
        grdResultado->modelo()->vaciar();
        grdResultado->Mostrar(QString(), {}, {});
        btnExportar->setEnabled(false);
        MostrarMensaje(e.textoDosLineas(), Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    if (g == Generado::SinFormula) {
        Dialogos().progresoCerrar();
        MostrarMensaje(lista::MensajeSinFormula(), Estilo::Informacion, QStringLiteral("Palvek"));
        return;
    }
    // Without the filter both dates go back to today. delGenerado_ and alGenerado_ are read after
    // this, so the exported file then gets today at both ends; with the filter it gets the range
    // the user chose. Moving the reads above this block would change what is written.
    if (!p.modificados) {
        dtpFecha1->setDate(QDate::currentDate());
        dtpFecha2->setDate(QDate::currentDate());
    }
    // The export names what was generated, whatever the list shows by then.
    categoriaGenerada_ = g == Generado::Abierto ? p.categoria : QString();
    delGenerado_ = dtpFecha1->date();
    alGenerado_ = dtpFecha2->date();
    grdResultado->Mostrar(p.categoria, {}, ColumnasCosto());
    // Export needs both a generated category and at least one row; an empty result keeps it
    // disabled.
    btnExportar->setEnabled(g == Generado::Abierto && grdResultado->modelo()->filas() > 0);
    Dialogos().progresoCerrar();
}

void frmSincronizacion::btnExportar_Click()
{
    // MenuAcciones calls this handler directly, so it checks the button's state itself.
    if (!btnExportar->isEnabled()) return;
    // The answer is the position in the list: 0 saves the grid as a document, 1 writes the
    // catalogue file, and any other value does nothing.
    const int opcion = ElegirOpcion(this, {QStringLiteral("Archivo"), QStringLiteral("Sincro"), QStringLiteral("Cancelar")});
    if (opcion == 0) {
        const QString ruta = ElegirArchivoExportar(this, NombreCatalogo(categoriaGenerada_, QDate::currentDate()));
        if (ruta.isEmpty()) return;
        // ExportarGrid reports failure through its return value: a non-empty text is the error to
        // show.
        const QString error = ExportarGrid(*dgrRpt, ruta, categoriaGenerada_);
        if (!error.isEmpty()) MostrarMensaje(error, Estilo::Critico, kTitulo);
    } else if (opcion == 1) {
        exportarSincro();
    }
}

void frmSincronizacion::exportarSincro()
{
    const QString ruta = ElegirArchivoGuardar(this, NombreCatalogo(categoriaGenerada_, QDate::currentDate()) + QStringLiteral(".pvk"),
                                              {{QStringLiteral("Archivos PVK (*.pvk)"), QStringLiteral("pvk")}});
    if (ruta.isEmpty()) return;
    // The whole column set of the category travels; only costs stay with a user who may not see them.
    const lista::ModeloLista& m = *grdResultado->modelo();
    // Names the columns to leave out: none for a user who may see costs, the cost columns
    // otherwise.
    const QStringList costos = PuedeVerCostos() ? QStringList() : ColumnasCosto();
    // Holds positions in the model, not names, in model order. If the second of three columns is a
    // withheld cost, the list is 0, 2.
    QList<int> columnas;
    for (int c = 0; c < int(m.columnas().size()); ++c)
        if (!costos.contains(m.columnas().at(size_t(c)).campo)) columnas << c;
    try {
        // Declared inside the try so that its destructor closes the window before either the error
        // or the success message appears. With 3 rows there are 4 steps, so j = 1 reports 2 of 4,
        // or 50 percent.
        Avance avance(QStringLiteral("Generando archivo..."));
        // The header counts as the first step.
        EscribirCatalogo(m, columnas, ruta, categoriaGenerada_, delGenerado_, alGenerado_,
                         [&](qint64 j, qint64 n) { avance(j + 1, n + 1, n + 1); });
    } catch (const stock::ErrorTraspaso& e) {
        MostrarMensaje(e.mensaje(), Estilo::Critico, kTitulo);
        return;
    }
    MostrarMensaje(QStringLiteral("Exportación realizada con éxito."), Estilo::Informacion);
}

void frmSincronizacion::btnImportar_Click()
{
    if (!btnImportar->isEnabled()) return;
    const auto d = NuevoDialogoArchivo(this, QStringLiteral("Abrir Archivo Sincronizador"), QString(),
                                       QStringLiteral("Archivos de Sincronización Palvek(*.pvk)"));
    d->setObjectName(QStringLiteral("dlgUno"));
    // Keeps the dialog from renaming, deleting or creating anything in the folders it shows.
    d->setOption(QFileDialog::ReadOnly, true);
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setFileMode(QFileDialog::ExistingFile);
    const QString ruta = ArchivoElegido(*d);
    // An empty path means that nothing was chosen; the screen and any generated grid stay as they
    // were.
    if (ruta.isEmpty()) {
        MostrarMensaje(QStringLiteral("Sincronización cancelada."), Estilo::Critico);
        return;
    }
    leerArchivo(ruta);
}

void frmSincronizacion::leerArchivo(const QString& ruta)
{
    // Collects what the reader needs to know about this site: its categories, its report titles,
    // its own words for families and brands, and whether products have a supplier column.
    SitioLectura s;
    s.categorias = CategoriasSincro(blDerivados);
    for (const reportes::CategoriaUsuario& c : reportes::TodasLasCategorias(PreferenciasReportes::actuales(), true, true))
        s.categoriasReporte << c.titulo;
    s.stDescripFamilias = stDescripFamilias;
    s.stDescripMarcas = stDescripMarcas;
    try {
        // This asks the database, which is why it stands inside the try with the reading itself.
        s.productosConProveedor = Dialecto::existeColumna(QStringLiteral("Productos"), QStringLiteral("IdProveedor"));
        // A refused file changes nothing on the screen.
        archivo_ = AbrirSincro(ruta, s);
    } catch (const ErrorLectura& e) {
        MostrarMensaje(e.mensaje(), Estilo::Critico);
        return;
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.textoDosLineas(), Estilo::Critico);
        return;
    }
    mostrarArchivo();
}

// Shows the file in archivo_, which must hold a value, and switches the screen to import mode. The
// grid gets its own copy of the rows; ImportarDatos later works from archivo_, not from the grid.
void frmSincronizacion::mostrarArchivo()
{
    const ArchivoLeido& a = *archivo_;
    if (a.esCatalogo()) {
        lblCategoria->setText(QStringLiteral("Categoría:"));
        cmbTipoR->setCurrentText(a.categoria);
        // Setting the text emits no index change when that category was already selected, so the
        // handler is called explicitly.
        cmbTipoR_Click();
    } else {
        lblCategoria->setText(QStringLiteral("Reporte: ") + a.tipo);
        cmbTipoR->hide();
    }
    btnAceptar->setProperty("Tag", a.tipo);
    dtpFecha1->setDate(a.del);
    dtpFecha2->setDate(a.al);
    chkMod->setChecked(false);
    // Has to come after cmbTipoR_Click, which shows the box for some categories; a file that was
    // read is not filtered.
    chkMod->hide();
    cmbTipoR->setEnabled(false);
    dtpFecha1->setEnabled(false);
    dtpFecha2->setEnabled(false);

    // A fresh row set: only this file's columns.
    grdResultado->Preparar();
    lista::ModeloLista& m = *grdResultado->modelo();
    std::vector<lista::Columna> cols;
    // Each column is loaded as text. The file's own headings for family and brand are replaced by
    // this site's words: if the file calls families "Grupo" and stDescripFamilias is "Línea", the
    // grid shows "Línea". Other headings pass unchanged.
    for (const QString& c : a.columnas)
        cols.push_back(lista::Columna::de(c == a.familia ? stDescripFamilias : c == a.marca ? stDescripMarcas : c, lista::TipoCampo::Texto));
    m.definir(std::move(cols));
    m.reservar(int(a.filas.size()));
    for (const QStringList& f : a.filas) m.agregarFila(std::vector<QVariant>(f.begin(), f.end()));
    m.terminarCarga();
    grdResultado->Mostrar(a.categoria, {}, {});

    // From here on the accept button imports instead of generating, so the flag is raised only
    // after the file is fully shown.
    blArchivoLeido = true;
    btnEliminar->hide();
    btnCancelar->show();
    btnExportar->setEnabled(false);
    btnImportar->setEnabled(false);
}

void frmSincronizacion::ImportarDatos(const QString& Tipo)
{
    OpcionesImportacion o;
    o.blColCombo = blColCombo;
    try {
        // Asked before anything is written: no question waits inside the transaction.
        if (Tipo != kSincro && esquema::ExisteTablaReportes())
            o.reemplazarReportes = MostrarMensaje(QStringLiteral("¿Desea reemplazar los datos anteriores?"), Estilo::SiNo | Estilo::Pregunta) ==
                                   Respuesta::Si;
    } catch (const ErrorBaseDatos& e) {
        // Nothing has been locked or written yet; the file stays loaded for another try.
        MostrarMensaje(e.textoDosLineas());
        return;
    }
    ocupado(true);
    ResultadoImportacion r;
    {
        Avance avance(QStringLiteral("Importando Datos..."));
        o.avance = [&](qint64 c, qint64 n) { avance(c, n, n); };
        r = ImportarArchivo(*archivo_, o);
    }
    ocupado(false);
    // The transaction is over: only now is anything said.
    switch (r.fin) {
    case FinImportacion::Exito:
        MostrarMensaje(QStringLiteral("Importación realizada con éxito.") +
                           (r.avisos.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + r.avisos.join(QStringLiteral("\r\n"))),
                       Estilo::Informacion);
        break;
    case FinImportacion::Rechazado:
        for (const QString& m : r.mensajes) MostrarMensaje(m, Estilo::Informacion, kTitulo);
        break;
    case FinImportacion::Error:
        MostrarMensaje(r.mensajes.join(QStringLiteral("\r\n")));
        break;
    }
    // The file is dropped whatever the outcome, so trying again means opening it anew.
    btnCancelar_Click();
}

void frmSincronizacion::btnEliminar_Click()
{
    if (MostrarMensaje(QStringLiteral("¿Desea eliminar los datos de los reportes importados?"), Estilo::SiNo | Estilo::Pregunta,
                       QStringLiteral("Palvek")) != Respuesta::Si)
        return;
    try {
        esquema::BorrarTablaReportes();
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.textoDosLineas(), Estilo::Critico, QStringLiteral("Error"));
    }
}

// Offers the actions the current state allows. Each text carries a fixed code because its position
// varies: with a file read, Cancelar is second in the list but has code 4, so picking position 1
// runs btnCancelar_Click.
void frmSincronizacion::MenuAcciones()
{
    std::vector<std::pair<QString, int>> opciones;
    if (btnExportar->isEnabled())
        opciones = {{QStringLiteral("Generar"), 0}, {QStringLiteral("Exportar"), 1}, {QStringLiteral("Importar"), 2},
                    {QStringLiteral("Eliminar"), 3}, {QStringLiteral("Salir"), 5}};
    else if (!btnCancelar->isHidden())
        opciones = {{QStringLiteral("Generar"), 0}, {QStringLiteral("Cancelar"), 4}, {QStringLiteral("Salir"), 5}};
    else
        opciones = {{QStringLiteral("Generar"), 0}, {QStringLiteral("Importar"), 2}, {QStringLiteral("Eliminar"), 3}, {QStringLiteral("Salir"), 5}};
    QVariantList textos;
    for (const auto& o : opciones) textos << o.first;
    const int elegida = ElegirOpcion(this, textos);
    // A result outside the list means that no action was chosen.
    if (elegida < 0 || elegida >= int(opciones.size())) return;
    switch (opciones[size_t(elegida)].second) {
    // Goes through the accept handler, so with a file read this entry starts the import.
    case 0: btnAceptar_Click(); break;
    case 1: btnExportar_Click(); break;
    case 2: btnImportar_Click(); break;
    case 3: btnEliminar_Click(); break;
    case 4: btnCancelar_Click(); break;
    case 5: btnExt->click(); break;
    default: break;
    }
}

} // namespace zelbo::sincro
