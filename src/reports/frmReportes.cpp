/*
 * Runs the report screen: the user picks a category, then a report, then fills in the fields that
 * report takes, and a run puts the result in the grid with its totals and, for some reports, a
 * chart. A run copies the choices into ctx_, and later totals are worked out from that copy and
 * not from the controls, so a new choice does not disturb the result on screen. abierto_ tells
 * whether there is a result to total, corriendo_ holds totals back while the grid is being filled,
 * and the chart's Tag is "1" while F12 may show it.
 */
#include "reports/frmReportes.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "reports/CategoriasReportes.h"
#include "reports/FormulasReporte.h"
#include "reports/GridResultado.h"
#include "schema/Esquema.h"
#include "shell/frmMnu.h"
#include "ui/Dialogos.h"
#include "ui/frmMenu.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTableView>
#include <QValueAxis>
#include <QVBoxLayout>

namespace zelbo::reportes {

namespace {

// A patch of the window's background over a date box and its label: the report takes no such
// date.
class Cubierta : public QWidget {
public:
    explicit Cubierta(QWidget* sobre) : QWidget(sobre)
    {
        // Without a filled background the date box would show through. No layout holds the patch,
        // so the filter on its parent makes it follow the parent's size. The explicit hide() keeps
        // it from appearing along with the parent.
        setAutoFillBackground(true);
        sobre->installEventFilter(this);
        hide();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        // False lets the parent go on handling its own events.
        return false;
    }
    void showEvent(QShowEvent*) override
    {
        // Raised on each showing, since the label and the date box are its siblings and could lie
        // above it.
        setGeometry(parentWidget()->rect());
        raise();
    }
};

QDateEdit* fecha(QWidget* padre, const char* nombre)
{
    auto* d = Control<QDateEdit>(padre, nombre);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setDate(QDate::currentDate());
    return d;
}

void mostrarEtiqueta(QLabel* l, const EtiquetaTotal& e)
{
    l->setText(e.texto);
    l->setVisible(e.visible);
}

} // namespace

frmReportes::frmReportes(QWidget* padre) : MarcoDocumento(QStringLiteral("frmReportes"), QStringLiteral("Reportes"), padre)
{
    resize(800, 600);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(FilaTitulo());

    auto* datos = new QGridLayout;
    lblCategoria = Rotulo(this, "lblCategoria", QStringLiteral("Categoría:"));
    cmbTipoR = Control<QComboBox>(this, "cmbTipoR");
    auto* lblReporte = Rotulo(this, "lblReporte", QStringLiteral("Reporte:"));
    cmbReportes = Control<QComboBox>(this, "cmbReportes");
    auto* fme1 = Control<QWidget>(this, "fmeFecha1");
    auto* fme2 = Control<QWidget>(this, "fmeFecha2");
    lblDel = Rotulo(fme1, "lblDel", QStringLiteral("Del"));
    dtpFecha1 = fecha(fme1, "dtpFecha1");
    lblAl = Rotulo(fme2, "lblAl", QStringLiteral("Al"));
    dtpFecha2 = fecha(fme2, "dtpFecha2");
    for (auto [fme, l, d] : {std::tuple{fme1, lblDel, dtpFecha1}, std::tuple{fme2, lblAl, dtpFecha2}}) {
        auto* f = new QHBoxLayout(fme);
        f->setContentsMargins(0, 0, 0, 0);
        f->addWidget(l);
        f->addWidget(d, 1);
    }
    // Left out of the frames' layouts, where they would take a place beside the label and the date
    // box instead of covering both.
    picNoFechaIni = Nombrar(new Cubierta(fme1), "picNoFechaIni");
    picNoFechaFin = Nombrar(new Cubierta(fme2), "picNoFechaFin");
    lblVendedor = Rotulo(this, "lblVendedor", QStringLiteral("Vendedor"));
    dcbVendedor = Control<QComboBox>(this, "dcbVendedor");
    dcbProductos = Control<QComboBox>(this, "dcbProductos");
    chkFechaA = Control<QCheckBox>(this, "chkFechaA");
    chkFechaA->setText(QStringLiteral("Fecha Abono"));
    chkFechaA->setChecked(true);
    Check3 = Control<QCheckBox>(this, "Check3");
    Check3->setText(QStringLiteral("Configurar"));
    Check3->setChecked(true);
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Generar"), QStringLiteral("Generar (F10)"));
    btnPrint = Boton(this, "btnPrint", QStringLiteral("Imprimir"));
    btnExportar = Boton(this, "btnExportar", QStringLiteral("Exportar"), QStringLiteral("Exportar (Ctrl +E)"));
    datos->addWidget(lblCategoria, 0, 0);
    datos->addWidget(cmbTipoR, 0, 1);
    datos->addWidget(lblReporte, 0, 2);
    datos->addWidget(cmbReportes, 0, 3);
    datos->addWidget(fme1, 1, 0, 1, 2);
    datos->addWidget(fme2, 1, 2, 1, 2);
    datos->addWidget(lblVendedor, 2, 0);
    datos->addWidget(dcbVendedor, 2, 1);
    datos->addWidget(dcbProductos, 2, 2, 1, 2);
    datos->addWidget(chkFechaA, 3, 0);
    datos->addWidget(Check3, 3, 1);
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {btnAceptar, btnPrint, btnExportar}) botones->addWidget(b);
    datos->addLayout(botones, 3, 2, 1, 2);
    raiz->addLayout(datos);

    // The chart lies over the grid while it shows.
    auto* resultado = new QGridLayout;
    grdResultado = new GridResultado({}, this);
    dgrRpt = grdResultado->dgrRpt;
    mchReportes = Control<QChartView>(this, "mchReportes");
    // The Tag, and not the visibility, records that there is a chart: mostrarGrafico sets it to
    // "1" and leaves the view hidden until F12.
    mchReportes->setProperty("Tag", QStringLiteral("0"));
    mchReportes->hide();
    resultado->addWidget(grdResultado, 0, 0);
    resultado->addWidget(mchReportes, 0, 0);
    raiz->addLayout(resultado, 1);

    auto* totales = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        // The control names count from 1 while the arrays count from 0.
        const QByteArray n = QByteArray::number(i + 1);
        lblTTot[i] = Rotulo(this, QByteArray("lblTTot" + n).constData(), i < 2 ? QStringLiteral("Total") : QStringLiteral("Saldo"));
        lblTot[i] = Rotulo(this, QByteArray("lblTot" + n).constData(), QString());
        lblTTot[i]->hide();
        lblTot[i]->hide();
        totales->addWidget(lblTTot[i]);
        totales->addWidget(lblTot[i]);
    }
    totales->addStretch(1);
    raiz->addLayout(totales);

    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrint_Click(); });
    connect(btnExportar, &QPushButton::clicked, this, [this] { btnExportar_Click(); });
    connect(cmbTipoR, &QComboBox::currentIndexChanged, this, [this] { cmbTipoR_Click(); });
    connect(cmbReportes, &QComboBox::currentIndexChanged, this, [this] { cmbReportes_Click(); });
    connect(dcbVendedor, &QComboBox::currentIndexChanged, this, [this] { vendedorCambiado(); });
    // During a run a filter signal would total a grid still being filled, with ctx_ already
    // changed. btnAceptar_Click calls Totalizar itself once the result is complete.
    connect(grdResultado, &GridResultado::filtroCambiado, this, [this] {
        if (!corriendo_) Totalizar();
    });

    teclas.al(Qt::Key_F10, [this] {
        // The key respects a disabled button, as a click would; calling the method directly would
        // not.
        if (btnAceptar->isEnabled()) btnAceptar_Click();
    });
    teclas.al(Qt::Key_Escape, [this] { MenuAcciones(); });
    teclas.al(Qt::Key_F4, Qt::AltModifier, [this] { btnExt->click(); });
    teclas.al(Qt::Key_F4, [] { Mnu().subHrCc_Click(); });
    teclas.al(Qt::Key_F12, [this] { alternarGrafico(); });

    // Formula variables are looked up by name through this callback. The current row is numbered
    // by the view's model, so the cell is read from that model, while the result's model gives the
    // column for a field name. With no current row or no such column the field is an invalid
    // QVariant.
    AwkPrecio.alPedirVariable([this](const QString& nombre, double& valor) {
        const QModelIndex actual = dgrRpt->currentIndex();
        auto campo = [this, actual](const QString& n) {
            const int c = grdResultado->modelo()->indiceColumna(n);
            return actual.isValid() && c >= 0 ? dgrRpt->model()->index(actual.row(), c).data(Qt::EditRole) : QVariant();
        };
        return VariableReporte(nombre, valor, campo, cyImpuestoVentas, cyCostoVentas);
    });

    Preparar();
    PonerNombreEmpresa();
    cargar();
}

frmReportes::~frmReportes() = default;

void frmReportes::cargar()
{
    // Filled without the choices running: nothing is chosen until the user chooses.
    const QSignalBlocker b1(cmbTipoR), b2(cmbReportes), b3(dcbVendedor);
    cmbTipoR->clear();
    try {
        if (!VeTodosLosReportes(sgIdUsuario)) {
            CargarCategoriasUsuario();
        } else {
            // The mask travels as item data; cmbTipoR_Click reads it back to list the category's
            // reports.
            for (const CategoriaUsuario& c : TodasLasCategorias(PreferenciasReportes::actuales(), blRuteros || blVendedores || blCodigoVendedor, blTaller))
                cmbTipoR->addItem(c.titulo, c.mascara);
        }
        // The table is looked up only when the menu entry is permitted. The mask is 0 because
        // cmbTipoR_Click recognises this category by its text and reads its reports from the
        // table.
        if (Permitido(Mnu().Entrada(QStringLiteral("sbmSinc"))) && esquema::ExisteTablaReportes()) cmbTipoR->addItem(kImportados, 0);
        LlenarVendedores();
        // A catalogue's products fill their list when a report first asks for one.
        productosLeidos_ = false;
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.textoDosLineas(), Estilo::Critico, QStringLiteral("Error"));
    }
    cmbTipoR->setCurrentIndex(-1);
    dcbVendedor->setCurrentIndex(dcbVendedor->count() > 0 ? 0 : -1);
    btnPrint->setEnabled(false);
    // These stay hidden until cmbReportes_Click finds a report that takes them.
    for (QWidget* w : {static_cast<QWidget*>(dcbVendedor), static_cast<QWidget*>(lblVendedor), static_cast<QWidget*>(dcbProductos),
                       static_cast<QWidget*>(chkFechaA)})
        w->hide();
    blShift = false;
}

void frmReportes::CargarCategoriasUsuario()
{
    // A failed read is not caught here; it goes up to cargar, which shows the message and still
    // finishes setting up the screen.
    const QString valor1 = ValorSql(QStringLiteral("SELECT Valor1 FROM Usuarios WHERE IdUsuario = ?"), {sgIdUsuario}).toString();
    for (const CategoriaUsuario& c : CategoriasDeDerechos(valor1, PreferenciasReportes::actuales())) cmbTipoR->addItem(c.titulo, c.mascara);
}

void frmReportes::LlenarVendedores()
{
    dcbVendedor->clear();
    // Added before the query, so the list has this entry, with id 0, even when reading the sellers
    // fails.
    dcbVendedor->addItem(QStringLiteral("(Todos)"), 0);
    // Joining NULL with || makes the whole text NULL, so COALESCE keeps the name of a seller who
    // has only one of the two parts. The same expression sorts the list, and the id settles equal
    // names.
    const QString nombre = QStringLiteral("COALESCE(Nombres, '') || ' ' || COALESCE(Apellidos, '')");
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdVendedor, ") + nombre + QStringLiteral(" FROM Vendedores WHERE IdPVenta = 0 AND Estado = 1 ORDER BY ")
                              + Dialecto::ordenTexto(nombre) + QStringLiteral(", IdVendedor"));
    while (q.next()) dcbVendedor->addItem(q.value(1).toString(), q.value(0).toInt());
}

void frmReportes::LlenarProductos()
{
    // Cleared first so that a retry after a failed read does not list products twice. Unlike the
    // sellers, this list has no entry for all of them.
    dcbProductos->clear();
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, Producto FROM Productos WHERE Estado = 1 ORDER BY ")
                              + Dialecto::ordenTexto(QStringLiteral("Producto")) + QStringLiteral(", IdProducto"));
    while (q.next()) dcbProductos->addItem(q.value(1).toString(), q.value(0).toInt());
}

void frmReportes::cmbTipoR_Click()
{
    // A new category leaves no report chosen, and with the signals blocked below cmbReportes_Click
    // does not run to hide these fields, so it is done here.
    for (QWidget* w : {picNoFechaIni, picNoFechaFin, static_cast<QWidget*>(dcbVendedor), static_cast<QWidget*>(lblVendedor)}) w->hide();
    mchReportes->setProperty("Tag", QStringLiteral("0"));
    // Filling the empty list selects its first entry, which would run cmbReportes_Click for a
    // report the user did not pick.
    const QSignalBlocker b(cmbReportes);
    cmbReportes->clear();
    const QString categoria = cmbTipoR->currentText();
    try {
        if (categoria == kImportados) {
            QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdIdentidad FROM Reportes GROUP BY IdIdentidad ORDER BY ")
                                      + Dialecto::ordenTexto(QStringLiteral("IdIdentidad")));
            while (q.next()) cmbReportes->addItem(q.value(0).toString());
        } else {
            cmbReportes->addItems(ReportesDeCategoria(categoria, cmbTipoR->currentData().toInt(), VeTodosLosReportes(sgIdUsuario),
                                                      PreferenciasReportes::actuales()));
        }
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.textoDosLineas(), Estilo::Critico, QStringLiteral("Error"));
    }
    cmbReportes->setCurrentIndex(-1);
}

void frmReportes::cmbReportes_Click()
{
    mchReportes->setProperty("Tag", QStringLiteral("0"));
    const CamposReporte c = CamposDeReporte(cmbReportes->currentText(), PreferenciasReportes::actuales());
    picNoFechaIni->setVisible(c.sinFechaIni);
    picNoFechaFin->setVisible(c.sinFechaFin);
    dcbVendedor->setVisible(c.vendedor);
    lblVendedor->setVisible(c.vendedor);
    if (c.producto && !productosLeidos_) {
        try {
            LlenarProductos();
            // Set only after a full read, so after a failure the next report that takes a product
            // tries again.
            productosLeidos_ = true;
        } catch (const ErrorBaseDatos& e) {
            MostrarMensaje(e.textoDosLineas(), Estilo::Critico, QStringLiteral("Error"));
        }
    }
    dcbProductos->setVisible(c.producto);
    chkFechaA->setVisible(c.fechaAbono);
}

void frmReportes::vendedorCambiado()
{
    try {
        // Assigned only when the call returns: on a database error the previous commission stays,
        // and the next run copies it into ctx_.
        cyComisionVendedor = ComisionVendedor(dcbVendedor->currentData().toInt(), blComision, cyComisionVendedor);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.textoDosLineas(), Estilo::Critico, QStringLiteral("Error"));
    }
}

void frmReportes::btnAceptar_Click()
{
    Dialogos().progresoTipo(2);
    Dialogos().progresoMostrar(QStringLiteral("Generando Reporte..."));
    for (int i = 0; i < 2; ++i) {
        for (QLabel* l : {lblTot[i], lblTTot[i]}) {
            l->clear();
            l->hide();
        }
    }
    ctx_.categoria = cmbTipoR->currentText();
    ctx_.titulo = cmbReportes->currentText();
    ctx_.FechaDel = dtpFecha1->date();
    ctx_.FechaAl = dtpFecha2->date();
    ctx_.idVendedor = dcbVendedor->currentData().toInt();
    // A product list not yet filled has no current data, and an invalid QVariant converts to 0.
    ctx_.idProducto = dcbProductos->currentData().toInt();
    ctx_.fechaAbono = chkFechaA->isChecked();
    ctx_.blShift = blShift;
    ctx_.cyComisionVendedor = cyComisionVendedor;
    mchReportes->setProperty("Tag", QStringLiteral("0"));
    descuento_.reset();
    // A file exported before belongs to another result: the e-mail must not send it for this one.
    stArchivoExportado.clear();

    // Raised before Preparar, because from there on a filter signal would reach Totalizar with the
    // new ctx_ and the abierto_ of the previous run.
    corriendo_ = true;
    grdResultado->Preparar();
    try {
        // ctx_ works both ways: it carries the choices in, and the run leaves there the column
        // types, totals plan, chart and discount statement used below. blShift is copied back for
        // the same reason, so that the form and the context agree.
        abierto_ = CorrerReporte(ctx_, *grdResultado->modelo());
        blShift = ctx_.blShift;
        if (abierto_ != Abierto::Nada) {
            grdResultado->Mostrar(ctx_.categoria, ctx_.tipos, ctx_.costos);
            if (ctx_.totales.titulo1.toUpper() == QLatin1String("UTILIDAD")) {
                // Without the discounts the profit still shows, undiscounted, once the error is said.
                try {
                    // Read once per run and before Totalizar, which needs it. Later filter changes
                    // reuse descuento_ without another query.
                    descuento_ = DescuentoUtilidad(ctx_.descuento);
                } catch (const ErrorBaseDatos& e) {
                    MostrarMensaje(e.textoDosLineas(), Estilo::Critico, QStringLiteral("Error"));
                }
            }
            corriendo_ = false;
            Totalizar();
            if (ctx_.grafico) mostrarGrafico(*ctx_.grafico);
            // Follows the rows in the model, so a filter that hides them does not disable
            // printing.
            btnPrint->setEnabled(grdResultado->modelo()->filas() > 0);
            // The boxes change only after the run, and the result keeps its own dates in ctx_.
            // Fechado leaves both boxes alone, Reiniciar puts both back to today, and another
            // value resets only the end date.
            if (ctx_.fechas != Fechas::Fechado) dtpFecha2->setDate(QDate::currentDate());
            if (ctx_.fechas == Fechas::Reiniciar) dtpFecha1->setDate(QDate::currentDate());
        }
    } catch (const ErrorBaseDatos& e) {
        // The screen stays usable: no result, the progress window gone, the error said once.
        abierto_ = Abierto::Nada;
        grdResultado->modelo()->vaciar();
        corriendo_ = false;
        Dialogos().progresoCerrar();
        MostrarMensaje(e.textoDosLineas(), Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    corriendo_ = false;
    if (abierto_ == Abierto::Nada) grdResultado->filaFiltro()->hide();
    Dialogos().progresoCerrar();
}

void frmReportes::Totalizar()
{
    // Called at the end of a run and again on filter changes. Without a result, ctx_ may describe
    // a run that failed, so nothing is worked out from it.
    if (abierto_ == Abierto::Nada) return;
    EntradaTotales e;
    e.modelo = grdResultado->modelo();
    e.filas = grdResultado->FilasMostradas();
    e.filtrado = grdResultado->Filtrado();
    e.columnasFiltradas = grdResultado->ColumnasFiltradas();
    e.titulo = ctx_.titulo;
    e.plan = ctx_.totales;
    e.filtroTotal = ctx_.filtroTotal;
    e.equipoAutorizado = blEquipoAutorizado;
    e.piesCantidad = ctx_.blTotalPie || grdResultado->ColumnaCantidad();
    e.descripFamilias = stDescripFamilias;
    e.puedeVerCostos = PuedeVerCostos();
    // Handed over even under a filter; CalcularTotales leaves it out when e.filtrado is set.
    e.descuento = descuento_;
    const ResultadoTotales r = CalcularTotales(e);
    // All three pairs are written each time. A label the totals do not use arrives empty and not
    // visible, which clears what an earlier report left there.
    for (int i = 0; i < 3; ++i) {
        mostrarEtiqueta(lblTot[i], r.valores[size_t(i)]);
        mostrarEtiqueta(lblTTot[i], r.titulos[size_t(i)]);
    }
    grdResultado->PonerPies(r.pies, r.textosPie);
}

void frmReportes::mostrarGrafico(const GraficoReporte& g)
{
    auto* grafico = new QChart;
    grafico->setTitle(g.titulo);
    auto* ejeX = new QBarCategoryAxis;
    ejeX->append(g.categorias);
    auto* ejeY = new QValueAxis;
    grafico->addAxis(ejeX, Qt::AlignBottom);
    grafico->addAxis(ejeY, Qt::AlignLeft);
    // Both limits start at 0, so zero stays on the axis: values 5 and 8 give 0 to 8, and -3 and -1
    // give -3 to 0. If all are zero, or there are none, the range would have no height, and it is
    // widened to 0 to 1.
    double menor = 0, mayor = 0;
    for (const GraficoReporte::Serie& s : g.series) {
        auto* linea = new QLineSeries;
        linea->setName(s.nombre);
        for (int i = 0; i < s.valores.size(); ++i) {
            // The category axis places its categories at x = 0, 1, 2 and so on, so the index puts
            // each value at its own category.
            linea->append(i, s.valores[i]);
            menor = std::min(menor, s.valores[i]);
            mayor = std::max(mayor, s.valores[i]);
        }
        grafico->addSeries(linea);
        // A series can be attached only to an axis of the same chart, so both are added to the
        // chart before this.
        linea->attachAxis(ejeX);
        linea->attachAxis(ejeY);
    }
    ejeY->setRange(menor, mayor > menor ? mayor : menor + 1);
    // setChart hands the previous chart back to the caller, so it is deleted here, once the view
    // holds the new one.
    QChart* anterior = mchReportes->chart();
    mchReportes->setChart(grafico);
    delete anterior;
    mchReportes->setProperty("Tag", QStringLiteral("1"));
}

void frmReportes::alternarGrafico()
{
    if (mchReportes->property("Tag").toString() != QLatin1String("1")) return;
    // Flips the view's own hidden state. It shares a layout cell with the grid, so it has to be
    // raised to cover it.
    mchReportes->setVisible(mchReportes->isHidden());
    if (mchReportes->isVisible()) mchReportes->raise();
}

void frmReportes::MenuAcciones()
{
    QVariantList opciones = {QStringLiteral("Aceptar")};
    // These three entries shift the position of "Salir": it is 4 with them and 1 without them. The
    // switch works by position, so a new entry here means renumbering the cases.
    if (btnPrint->isEnabled()) opciones << QStringLiteral("Imprimir") << QStringLiteral("Exportar") << QStringLiteral("Enviar por E-Mail");
    opciones << QStringLiteral("Salir");
    const int opcion = ElegirOpcion(this, opciones);
    switch (opcion) {
    case 0: btnAceptar_Click(); break;
    // Position 1 is "Imprimir" in the long menu and "Salir" in the short one, and the button's
    // state tells which was shown. Cases 2 to 4 belong to the long menu alone.
    case 1:
        if (btnPrint->isEnabled()) btnPrint_Click();
        else btnExt->click();
        break;
    case 2: btnExportar_Click(); break;
    case 3: EnviarEmail(); break;
    case 4: btnExt->click(); break;
    default: break;
    }
}

void frmReportes::notarTeclaShift(QEvent* e)
{
    // The cast is valid only for key events, so callers must check the type first, as eventFilter
    // does.
    const auto* k = static_cast<QKeyEvent*>(e);
    const bool soloShift = (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) == Qt::ShiftModifier;
    // A press counts only with Shift as the sole one of the three modifiers, so pressing
    // Ctrl+Shift+E does not set the flag. When Shift itself is released its modifier is normally
    // already gone, so the key is tested as well.
    if (e->type() == QEvent::KeyPress && soloShift) blShift = true;
    else if (e->type() == QEvent::KeyRelease && (soloShift || k->key() == Qt::Key_Shift)) blShift = false;
}

bool frmReportes::eventFilter(QObject* objeto, QEvent* evento)
{
    // Sees keys on their way to the watched objects, which might consume them before the form gets
    // them. The event still goes on to the base class, so noting Shift does not swallow it.
    if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease) notarTeclaShift(evento);
    return MarcoDocumento::eventFilter(objeto, evento);
}

void frmReportes::keyPressEvent(QKeyEvent* e)
{
    // Covers keys that reach the form itself. Noting the same key here and in eventFilter does no
    // harm, since it only sets the flag to the same value again.
    notarTeclaShift(e);
    MarcoDocumento::keyPressEvent(e);
}

void frmReportes::keyReleaseEvent(QKeyEvent* e)
{
    notarTeclaShift(e);
    MarcoDocumento::keyReleaseEvent(e);
}

} // namespace zelbo::reportes
