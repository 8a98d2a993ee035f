/*
 * Runs the settlement screen as one cycle: a change of seller or date goes to dtpFecha2_Change,
 * which asks whether the range was settled before and has CargarCuadre fetch new lines or saved
 * ones. The enabled state of btnAceptar is the mode the methods share: while it is on, the lines
 * come from the new-settlement loader and can be edited and posted. lineas_ holds the figures and
 * the grid is a picture of them, so a typed value passes through tecla and editado into lineas_
 * and is then painted back. Accepting copies the controls, totals and lines into one request,
 * validates it, posts it and then opens the money settlement.
 */
#include "route/frmCuadreVendedor.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Registro.h"
#include "posting/Numeracion.h"
#include "route/ImpresionRuta.h"
#include "route/PosteoCuadre.h"
#include "route/Vendedores.h"
#include "ui/Aplicacion.h"
#include "ui/Dialogos.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <cmath>

namespace zelbo::ruta {

namespace {

const QString kCaption = QStringLiteral("Cuadre de Productos");
const QString kMonedaCuadre = QStringLiteral("Q ###,##0.00");
// Tolerance for comparing quantities held as double, half of the sixth decimal that textoCantidad
// keeps. For instance 0.3 - 0.1 gives 0.19999999999999998, so without it a return of 0.2 would be
// refused as too large.
constexpr double kCasiCero = 0.0000005;

// The position in this list is the column's number. mostrarFila writes by ColCuadre and the grid's
// tag counts the same way (Devolución 5, Dif/Cambios 6, Vendido 7), so a column inserted or moved
// here has to be moved in both.
QVector<ColumnaLinea> columnas()
{
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("IdProducto"), 0},
        {QStringLiteral("IdDerivado"), 0},
        {QStringLiteral("Producto"), 260},
        {QStringLiteral("Consignado"), 80, derecha, EditorColumna::Numero},
        {QStringLiteral("VendidoO"), 0, derecha, EditorColumna::Numero},
        {QStringLiteral("Devolución"), 80, derecha, EditorColumna::Numero},
        {QStringLiteral("Dif/Cambios"), 80, derecha, EditorColumna::Numero},
        {QStringLiteral("Vendido"), 80, derecha, EditorColumna::Numero},
        {QStringLiteral("Precio"), 80, derecha, EditorColumna::Numero},
        {QStringLiteral("Monto"), 90, derecha, EditorColumna::Numero},
        {QStringLiteral("UBase"), 0},
        {QStringLiteral("Costo"), 0},
    };
}

// Rounds to six decimals and then prints up to 15 significant digits without trailing zeros, which
// hides binary noise: 0.1 + 0.2 shows as 0.3 and 12.0 as 12.
QString textoCantidad(double v) { return QString::number(std::round(v * 1000000.0) / 1000000.0, 'g', 15); }

/// Lists a query's (key, text) rows in a combo, none chosen.
void llenar(QComboBox* c, const QString& sql)
{
    // A combo announces a new index when it is cleared and when its first item arrives. Unblocked,
    // filling the seller list would start loading the first seller's lines.
    const QSignalBlocker b(c);
    c->clear();
    QSqlQuery q = EjecutarSql(sql);
    while (q.next()) c->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    // Qt selects the first item added to an empty combo; this undoes it, so idVendedor gives 0
    // until the user picks someone.
    c->setCurrentIndex(-1);
}

} // namespace

// Signals are connected before LimpiarCuadre fills the controls at the end, so the filling code
// has to block them wherever a change would start a query.
frmCuadreVendedor::frmCuadreVendedor(QWidget* padre) : MarcoDocumento(QStringLiteral("frmCuadreVendedor"), kCaption, padre)
{
    PonerTitulo(QStringLiteral("Cuadre de Productos Rutero"));
    // The exit button is created by the base class. Both pointers refer to that one widget, which
    // takes the name this screen uses.
    btnExit = btnExt;
    btnExit->setObjectName(QStringLiteral("btnExit"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(FilaTitulo());

    auto* g = new QGridLayout;
    dcbVendedor = Control<QComboBox>(this, "dcbVendedor", "1,3,Vendedor,0");
    dtpFecha = Control<QDateEdit>(this, "dtpFecha", "1,3,Fecha,0;1,34,dd/mm/yy,0");
    dtpFecha2 = Control<QDateEdit>(this, "dtpFecha2", "1,3,Fecha,0;1,34,dd/mm/yy,0");
    for (QDateEdit* d : {dtpFecha, dtpFecha2}) {
        d->setDisplayFormat(QStringLiteral("dd/MMM/yy"));
        d->setCalendarPopup(true);
    }
    dcbDocRg = Control<QComboBox>(this, "dcbDocRg", "1,3,Documento,0");
    txtDocRg = Control<QLineEdit>(this, "txtDocRg", "1,3,NDoc,0");
    CampoNumeroDocumento(txtDocRg, QStringLiteral("Número de documento"));
    // The number is not typed here: dcbDocRg_Click shows the counter of the chosen type.
    txtDocRg->setReadOnly(true);
    dcbDestino = Control<QComboBox>(this, "dcbDestino", "1,3,Ingreso1,0");
    dcbDestino2 = Control<QComboBox>(this, "dcbDestino2", "1,3,Ingreso2,0");
    g->addWidget(new QLabel(QStringLiteral("Rutero"), this), 0, 0);
    g->addWidget(dcbVendedor, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Del"), this), 1, 0);
    g->addWidget(dtpFecha, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Al"), this), 1, 2);
    g->addWidget(dtpFecha2, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Doc. Venta Rutero"), this), 2, 0);
    g->addWidget(dcbDocRg, 2, 1, 1, 2);
    g->addWidget(txtDocRg, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Devolución"), this), 3, 0);
    g->addWidget(dcbDestino, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Dif/Cambios"), this), 3, 2);
    g->addWidget(dcbDestino2, 3, 3);
    raiz->addLayout(g);

    dgrCuadre = Nombrar(new GridLineas(columnas(), ColCuadre::Producto, this), "dgrCuadre",
                        "2,10,Producto,2;2,10,Consignado,3;2,10,Devolución,5;2,10,Vendido,7;2,10,Diferencia,6;"
                        "2,10,Precio,8;2,10,Monto,9");
    dgrCuadre->aplicarAnchos();
    raiz->addWidget(dgrCuadre, 1);

    auto* pie = new QGridLayout;
    txtDiferencia = Control<QLineEdit>(this, "txtDiferencia", "1,3,Diferencia,0");
    txtVendido = Control<QLineEdit>(this, "txtVendido", "1,3,VPersonal,0");
    for (QLineEdit* t : {txtDiferencia, txtVendido}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
    }
    chkQuib = Control<QCheckBox>(this, "chkQuib");
    chkQuib->setChecked(true);
    btnPrint = Boton(this, "btnPrint", QStringLiteral("Imprimir"));
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnCancelar = Boton(this, "btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    // Starts disabled; dtpFecha2_Change turns it on once a seller is chosen and HayCuadres finds
    // nothing settled.
    btnAceptar->setEnabled(false);
    pie->addWidget(new QLabel(QStringLiteral("Dif/Cambios"), this), 0, 0);
    pie->addWidget(txtDiferencia, 0, 1);
    pie->addWidget(new QLabel(QStringLiteral("Venta"), this), 0, 2);
    pie->addWidget(txtVendido, 0, 3);
    pie->addWidget(chkQuib, 1, 0);
    pie->addWidget(btnPrint, 1, 1);
    pie->addWidget(btnAceptar, 1, 2);
    pie->addWidget(btnCancelar, 1, 3);
    raiz->addLayout(pie);

    // Editing is tied to the same button state that selects the loader, so the lines of a saved
    // settlement are not offered for change.
    dgrCuadre->permitido = [this] { return btnAceptar->isEnabled(); };
    dgrCuadre->alTecla = [this](QKeyEvent* e) { return tecla(e); };
    dgrCuadre->modelo()->alEditar = [this](int fila, int col, const QString& texto, int) { editado(fila, col, texto); };

    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelar_Click(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { Imprimir(); });
    // dcbDocRg_Click lets database errors through, so its callers supply the handler:
    // AtenderErrores here and in LimpiarCuadre, the try block in dtpFecha2_Change.
    connect(dcbDocRg, &QComboBox::currentIndexChanged, this, [this] { AtenderErrores([this] { dcbDocRg_Click(); }); });
    connect(dcbVendedor, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0) return;
        dtpFecha2_Change();
        if (dtpFecha->isVisible()) dtpFecha->setFocus();
    });
    connect(dtpFecha, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        // A new start begins a one-day range.
        {
            // Without the block, the end date's own signal would run the guard and the load once,
            // and the call below would run them again, repeating the message about a settled
            // range.
            const QSignalBlocker b(dtpFecha2);
            dtpFecha2->setDate(d);
        }
        dtpFecha2_Change();
    });
    connect(dtpFecha2, &QDateEdit::dateChanged, this, [this] { dtpFecha2_Change(); });

    TeclasDocumento(btnAceptar, [this] { btnAceptar_Click(); }, Qt::Key_Z, [this] { btnCancelar_Click(); })
        .al(Qt::Key_Escape, [this] {
            if (dgrCuadre->Editando()) return false; // the open cell editor keeps its Esc
            MenuAcciones();
            return true;
        });
    Preparar();
    PonerNombreEmpresa();

    // The full path stays in stArchivoFormato for printing and for GuardarAjustes; the check box
    // shows just the file name.
    stArchivoFormato = LeerRegistro(QStringLiteral("Quib"), 3, kCaption);
    chkQuib->setText(QFileInfo(stArchivoFormato).fileName());
    // The document types are loaded on this call alone. Later resets leave out the argument and so
    // keep the type the user chose.
    LimpiarCuadre(true);
}

// Returns 0 for no seller, the value dtpFecha2_Change and CargarCuadre test for. An item with an
// empty name counts as no seller too.
int frmCuadreVendedor::idVendedor() const
{
    return dcbVendedor->currentIndex() < 0 || dcbVendedor->currentText().isEmpty() ? 0 : dcbVendedor->currentData().toInt();
}

void frmCuadreVendedor::CargarVendedores()
{
    llenar(dcbVendedor, kRuterosHabilitados);
}

void frmCuadreVendedor::CargarDocumentosRg()
{
    llenar(dcbDocRg, QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD = 2 ORDER BY IdDocRg"));
    // An id that is missing from the registry or from the list gives -1, and the first type is
    // taken instead. An empty list stays without a choice.
    const int i = dcbDocRg->findData(LeerRegistro(QStringLiteral("DocumentoRg"), 3, kCaption).toInt());
    // Blocked because LimpiarCuadre calls dcbDocRg_Click itself once all the lists are loaded, so
    // the counter is read once.
    const QSignalBlocker b(dcbDocRg);
    dcbDocRg->setCurrentIndex(i >= 0 ? i : (dcbDocRg->count() > 0 ? 0 : -1));
}

// Reads the counter afresh from the database on each call. With no type chosen the query asks for
// id 0.
void frmCuadreVendedor::dcbDocRg_Click()
{
    const QVariant n = ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {dcbDocRg->currentData().toInt()});
    // A type without a counter shows nothing: the posting starts it at 1.
    txtDocRg->setText(n.toLongLong() > 0 ? FormatoNumero(n.toDouble(), QStringLiteral("00000000")) : QString());
}

void frmCuadreVendedor::CargarDestinos()
{
    // Every warehouse and the enabled sales rooms take goods back.
    const QString sql = QStringLiteral("SELECT IdPVenta, PVenta FROM PVentas WHERE TipoPv = 1 OR (TipoPv = 2 AND Estado = 1) "
                                       "ORDER BY IdPVenta");
    // Pairs each combo with its registry value; GuardarAjustes writes under the same two names, so
    // they must change together.
    const std::pair<QComboBox*, const char*> destinos[] = {{dcbDestino, "Ingreso1"}, {dcbDestino2, "Ingreso2"}};
    for (const auto& [c, valor] : destinos) {
        llenar(c, sql);
        const int i = c->findData(LeerRegistro(QLatin1String(valor), 3, kCaption).toInt());
        // No signal block is needed here, since nothing is connected to the two destination
        // combos.
        c->setCurrentIndex(i >= 0 ? i : (c->count() > 0 ? 0 : -1));
    }
}

void frmCuadreVendedor::LimpiarCuadre(bool documentos)
{
    {
        // The old seller is still selected at this point, so an unblocked date change would load
        // his lines for today in the middle of the reset.
        const QSignalBlocker a(dtpFecha), b(dtpFecha2);
        dtpFecha->setDate(QDate::currentDate());
        dtpFecha2->setDate(QDate::currentDate());
    }
    lineas_.clear();
    totales_ = {};
    mostrarLineas();
    txtDiferencia->setText(FormatoNumero(Dinero(), kMonedaCuadre));
    txtVendido->setText(FormatoNumero(Dinero(), kMonedaCuadre));
    // The lists are loaded as one unit: the first database error abandons the rest, and the seller
    // list is then emptied.
    if (!AtenderErrores([this, documentos] {
            if (documentos) CargarDocumentosRg();
            CargarVendedores();
            CargarDestinos();
            dcbDocRg_Click();
        }))
        dcbVendedor->clear(); // without a seller to choose, nothing half-loaded can be settled
}

// Chooses between a new settlement and a saved one. The button has to be set before CargarCuadre
// is called, because that method picks its loader by the button's state.
void frmCuadreVendedor::dtpFecha2_Change()
{
    const int id = idVendedor();
    if (id == 0) {
        btnAceptar->setEnabled(false);
        return;
    }
    try {
        // The guard is asked with the start date, whereas the lookup of the saved settlement below
        // uses the end date.
        if (!HayCuadres(id, dtpFecha->date())) {
            btnAceptar->setEnabled(true);
            // Reads the counter again, so the number on screen is current when the new lines
            // appear.
            dcbDocRg_Click();
            CargarCuadre();
            return;
        }
        MostrarMensaje(QStringLiteral("Ya se realizaron cuadres en \r\neste rango de fechas."), Estilo::Informacion);
        btnAceptar->setEnabled(false);
        // llnIdVenta is passed on by CargarCuadre to the loader of saved lines, so it has to be
        // known before that call.
        std::tie(plnIdMov, llnIdVenta) = CuadreDelDia(id, dtpFecha2->date());
        CargarCuadre();
    } catch (const ErrorBaseDatos& e) {
        // When loading fails, lineas_ may still hold the lines of the previous choice; with the
        // button off they cannot be posted under the new seller or dates.
        btnAceptar->setEnabled(false);
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
}

void frmCuadreVendedor::CargarCuadre()
{
    const int id = idVendedor();
    if (id <= 0) return;
    lineas_ = btnAceptar->isEnabled() ? CargarCuadreNuevo(id, dtpFecha->date(), dtpFecha2->date())
                                      : CargarCuadreGuardado(id, dtpFecha->date(), dtpFecha2->date(), llnIdVenta);
    mostrarLineas();
    CalcularTotales();
}

void frmCuadreVendedor::mostrarLineas()
{
    // The model first gets as many blank rows as there are lines, because mostrarFila fills rows
    // that already exist. With no lines this empties the grid.
    QVector<LineaGrid> filas(qsizetype(lineas_.size()));
    dgrCuadre->modelo()->ponerLineas(filas);
    for (int i = 0; i < int(lineas_.size()); ++i) mostrarFila(i);
    // Puts the cursor on the first return, the first column the user fills in.
    if (!lineas_.empty()) dgrCuadre->setCurrentIndex(dgrCuadre->modelo()->index(0, ColCuadre::Devolucion));
}

// Rewrites the entire row from lineas_, so the grid shows the recalculated columns, and a refused
// text is replaced by the stored value.
void frmCuadreVendedor::mostrarFila(int fila)
{
    const LineaCuadre& l = lineas_[std::size_t(fila)];
    ModeloLineas* m = dgrCuadre->modelo();
    m->ponerCelda(fila, ColCuadre::IdProducto, QString::number(l.idProducto));
    m->ponerCelda(fila, ColCuadre::IdDerivado, QString::number(l.idDerivado));
    m->ponerCelda(fila, ColCuadre::Producto, l.producto);
    m->ponerCelda(fila, ColCuadre::Consignado, textoCantidad(l.consignado));
    m->ponerCelda(fila, ColCuadre::VendidoO, textoCantidad(l.vendidoO));
    m->ponerCelda(fila, ColCuadre::Devolucion, textoCantidad(l.devolucion));
    m->ponerCelda(fila, ColCuadre::Diferencia, textoCantidad(l.diferencia));
    m->ponerCelda(fila, ColCuadre::Vendido, textoCantidad(l.vendido));
    m->ponerCelda(fila, ColCuadre::Precio, TextoMonto(l.precio));
    m->ponerCelda(fila, ColCuadre::Monto, TextoMonto(l.monto));
    m->ponerCelda(fila, ColCuadre::UBase, textoCantidad(l.uBase));
    m->ponerCelda(fila, ColCuadre::Costo, l.costo.aTexto(4));
}

void frmCuadreVendedor::CalcularTotales()
{
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // arguments. The result is kept because btnAceptar_Click posts these same totals.
    totales_ = ruta::CalcularTotales(lineas_);
    txtVendido->setText(FormatoNumero(totales_.vendido, kMonedaCuadre));
    txtDiferencia->setText(FormatoNumero(totales_.diferencia, kMonedaCuadre));
}

// Returns true when the key has been dealt with. Just the return and change columns open an
// editor, and the row check protects the lookup in lineas_ below.
bool frmCuadreVendedor::tecla(QKeyEvent* e)
{
    const QModelIndex i = dgrCuadre->currentIndex();
    const int col = i.column();
    if (!i.isValid() || i.row() >= int(lineas_.size()) || (col != ColCuadre::Devolucion && col != ColCuadre::Diferencia))
        return false;
    const bool abre = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_F2;
    const QString t = e->text();
    // A typed character opens the editor with that character in place of the old value, while
    // Enter and F2 open it with the current value. Enter also carries a text, a carriage return,
    // which fails this test.
    const bool escrito = !t.isEmpty() && (t.at(0).isDigit() || t.at(0) == QLatin1Char('.') || t.at(0) == QLatin1Char('-'));
    if (!abre && !escrito) return false;
    const LineaCuadre& l = lineas_[std::size_t(i.row())];
    // With 10 consigned and vendidoO at 10, nothing is left to return, so the editor does not open
    // and the key is consumed.
    if (col == ColCuadre::Devolucion && l.consignado - l.vendidoO <= kCasiCero) {
        MostrarMensaje(QStringLiteral("Ninguna devolución posible. "), Estilo::Exclamacion, QStringLiteral("Cuadre"));
        return true;
    }
    dgrCuadre->editarCelda(i.row(), col, escrito ? t : dgrCuadre->modelo()->celda(i.row(), col), 0, -1, EditorColumna::Numero);
    return true;
}

void frmCuadreVendedor::editado(int fila, int col, const QString& texto)
{
    if (fila < 0 || fila >= int(lineas_.size())) return;
    LineaCuadre& l = lineas_[std::size_t(fila)];
    bool ok = true;
    // An emptied cell means 0, and ok stays true because no conversion is attempted.
    const double v = texto.trimmed().isEmpty() ? 0 : texto.trimmed().toDouble(&ok);
    double& celda = col == ColCuadre::Devolucion ? l.devolucion : l.diferencia;
    if (!ok || !std::isfinite(v) || v < 0) {
        MostrarMensaje(QStringLiteral("Valor fuera de rango."), Estilo::Exclamacion);
    } else if (col == ColCuadre::Devolucion && v > l.consignado - l.vendidoO + kCasiCero) {
        // With 24 consigned and vendidoO at 10, up to 14 can come back; 15 ends here and the line
        // keeps its earlier value.
        MostrarMensaje(QStringLiteral("Devolución fuera de rango. "), Estilo::Exclamacion, QStringLiteral("Cuadre"));
    } else {
        celda = v;
    }
    // Runs after a refusal too, then with the stored value unchanged; the row and the totals are
    // repainted in either case.
    if (!RecalcularLinea(l, col)) MostrarMensaje(QStringLiteral("Valor fuera de rango."), Estilo::Exclamacion);
    mostrarFila(fila);
    CalcularTotales();
}

void frmCuadreVendedor::btnAceptar_Click()
{
    if (!btnAceptar->isEnabled()) return;
    // Comes before the copies below, so that a value still open in a cell editor can reach lineas_
    // and totales_ first.
    dgrCuadre->confirmarEdicion();
    CuadrePorGuardar c;
    c.idVendedor = idVendedor();
    c.vendedor = dcbVendedor->currentText();
    c.desde = dtpFecha->date();
    c.hasta = dtpFecha2->date();
    c.textoHasta = FormatoFecha(c.hasta, QStringLiteral("dd/MMM/yy"));
    c.idDocRg = dcbDocRg->currentData().toInt();
    c.documento = dcbDocRg->currentText();
    c.nDoc = NumeroTecleado::DeTexto(txtDocRg->text());
    c.idDestino = dcbDestino->currentIndex() < 0 ? 0 : dcbDestino->currentData().toInt();
    c.idDestino2 = dcbDestino2->currentIndex() < 0 ? 0 : dcbDestino2->currentData().toInt();
    c.diferencia = totales_.diferencia;
    c.vendido = totales_.vendido;
    c.lineas = lineas_;
    try {
        if (const Falla f = ValidarCuadre(c)) {
            MostrarMensaje(f.mensaje, f.estilo, f.titulo);
            // foco carries the object name of the control at fault, so renaming a control also
            // affects where the focus goes.
            if (QWidget* w = f.foco.isEmpty() ? nullptr : findChild<QWidget*>(f.foco)) w->setFocus();
            return;
        }
        const ResultadoCuadre r = GuardarCuadre(c);
        plnIdMov = r.idMov;
        // Disabled as soon as the posting succeeds, so a second Aceptar returns at the top and
        // does not post the same lines twice.
        btnAceptar->setEnabled(false);
        // The number on screen may have been used meanwhile: with 152 shown and 153 posted, the
        // user is told about the difference.
        if (const QString aviso = AvisoNumeroTomado(ConArticulo(c.documento), c.nDoc.Leido().value_or(0), r.nDoc); !aviso.isEmpty())
            MostrarMensaje(aviso, Estilo::Informacion, QStringLiteral("Cuadre"));
    } catch (const ErrorBaseDatos& e) {
        // Nothing was kept: the lines stay for another try.
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    // Committed: the range's money, dated its last day, is settled in a posting of its own.
    try {
        AbrirCuadreMonetario(this, c.idVendedor, c.vendedor, c.hasta);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
}

void frmCuadreVendedor::btnCancelar_Click()
{
    Cancelo = true;
    LimpiarCuadre();
    // Opened on its own, the screen stays visible and empty, ready for the next settlement.
    if (!SegundoPlano) return;
    // Opened by the sales screen inside a frame of its own: closing the frame returns to it.
    if (auto* marco = qobject_cast<QDialog*>(window()); marco && window() != this) marco->reject();
    else hide();
}

void frmCuadreVendedor::MenuAcciones()
{
    MenuAccionesRuta(this, btnAceptar, [this] { btnAceptar_Click(); }, [this] { btnCancelar_Click(); }, [this] { Imprimir(); });
}

void frmCuadreVendedor::Imprimir()
{
    ImprimirRuta(this, chkQuib, stArchivoFormato, impresora_,
                 [this] { GuardarRegistro(QStringLiteral("QuibPg"), stArchivoFormato, 2); });
}

// The sales screen shows this screen inside a frame of its own and destroys it with the frame,
// so no close event comes: the choices are kept on the way out as well.
frmCuadreVendedor::~frmCuadreVendedor()
{
    GuardarAjustes();
}

void frmCuadreVendedor::GuardarAjustes()
{
    // Closing and destruction both call this; the flag lets the first one write and makes the
    // second do nothing.
    if (ajustesGuardados_) return;
    ajustesGuardados_ = true;
    GuardarRegistro(QStringLiteral("Quib"), stArchivoFormato, 3, kCaption);
    // No choice is stored as 0. If the list has no such id, the next opening falls back to its
    // first entry.
    GuardarRegistro(QStringLiteral("DocumentoRg"), QString::number(dcbDocRg->currentData().toInt()), 3, kCaption);
    GuardarRegistro(QStringLiteral("Ingreso1"), QString::number(dcbDestino->currentData().toInt()), 3, kCaption);
    GuardarRegistro(QStringLiteral("Ingreso2"), QString::number(dcbDestino2->currentData().toInt()), 3, kCaption);
}

void frmCuadreVendedor::closeEvent(QCloseEvent* e)
{
    Cancelo = true;
    GuardarAjustes();
    MarcoDocumento::closeEvent(e);
}

void frmCuadreVendedor::showEvent(QShowEvent* e)
{
    // Arms the saving again, so a screen that was closed and is shown once more keeps its later
    // choices as well.
    ajustesGuardados_ = false;
    MarcoDocumento::showEvent(e);
}

} // namespace zelbo::ruta
