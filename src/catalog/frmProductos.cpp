/*
 * Runs the product form: it finds a product by bar code, code or name, lets its fields, price rows
 * and stock limits be edited, and saves or deletes it. Two flags hold the mode: with nuevo_ and
 * mostrado_ both off the code and name boxes search, NuevoProducto sets the first and
 * MostrarProducto the second. User edits set cambiado_; without it, Aceptar just clears the form.
 * Otherwise datos gathers the boxes, ValidarProducto checks them and GuardarProducto stores them
 * with the price buffer and the combo's composition. LimpiarProducto goes back to searching. The
 * last function registers the catalogue screens with the menu.
 */
#include "catalog/frmProductos.h"

#include "catalog/Catalogo.h"

#include "catalog/EscrituraCatalogo.h"
#include "catalog/ModeloPrecios.h"
#include "catalog/frmDerivados.h"
#include "catalog/frmDetalleCombo.h"
#include "catalog/frmPrecios.h"
#include "catalog/frmServicios.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "shell/PantallasMenu.h"
#include "shell/frmMnu.h"
#include "ui/Dialogos.h"
#include "ui/Documentacion.h"
#include "ui/EntradasCatalogo.h"
#include "ui/EntradasDialogo.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace zelbo::catalogo {

namespace {

// Nothing is put between the two parts, so the lead has to end in its own space: "No existe el
// código " and 123 give "No existe el código 123", then the offer to create it after a carriage
// return.
QString preguntaCrear(const QString& primera, const QString& texto)
{
    return primera + texto + QLatin1Char('\r') + QStringLiteral("¿Desea crearlo?");
}

} // namespace

// Builds and connects the widgets, then leaves the form in search mode. LimpiarProducto uses the
// boxes, both grid models and combo_, so its call has to stay below the creation of all of them.
frmProductos::frmProductos(QWidget* padre)
    : DialogoPrecios(padre), precios_(ReglasPrecio::actuales(), VarianteEditor::Producto)
{
    setObjectName(QStringLiteral("frmProductos"));
    setWindowTitle(QStringLiteral("Productos"));
    auto* g = new QGridLayout(this);
    int fila = 0;
    auto texto = [this](const char* nombre) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        // Each text box reports to eventFilter, which handles Enter, Tab and the loss of focus of
        // the cost box.
        e->installEventFilter(this);
        return e;
    };
    auto etiqueta = [this](const QString& t) { return new QLabel(t, this); };
    // Takes the next grid row and moves fila on by one: the label goes in column 0, the box across
    // columns 1 to 3. The order of the campo calls is therefore the order on screen.
    auto campo = [&](QLabel* l, QLineEdit* e) {
        g->addWidget(l, fila, 0);
        g->addWidget(e, fila++, 1, 1, 3);
    };
    auto marca = [this](const char* nombre, const QString& t) {
        auto* c = new QCheckBox(t, this);
        c->setObjectName(QString::fromLatin1(nombre));
        return c;
    };
    txtCodBar = texto("txtCodBar");
    txtCodigo = texto("txtCodigo");
    txtProducto = texto("txtProducto");
    txtDescripcion = texto("txtDescripcion");
    txtFamilia = texto("txtFamilia");
    txtMarca = texto("txtMarca");
    txtProveedor = texto("txtProveedor");
    txtUnidades = texto("txtUnidades");
    txtCosto = texto("txtCosto");
    txtCosto->setProperty("Costo", true);
    txtPeso = texto("txtPeso");
    lblFamilia = etiqueta(QString());
    lblFamilia->setObjectName(QStringLiteral("lblFamilia"));
    lblMarca = etiqueta(QString());
    lblMarca->setObjectName(QStringLiteral("lblMarca"));
    lblCosto = etiqueta(QStringLiteral("Costo"));
    lblCosto->setObjectName(QStringLiteral("lblCosto"));
    lblCosto->setProperty("Costo", true);
    campo(etiqueta(QStringLiteral("Código de barras")), txtCodBar);
    campo(etiqueta(QStringLiteral("Código")), txtCodigo);
    campo(etiqueta(QStringLiteral("Producto")), txtProducto);
    campo(etiqueta(QStringLiteral("Descripción")), txtDescripcion);
    campo(lblFamilia, txtFamilia);
    campo(lblMarca, txtMarca);
    campo(etiqueta(QStringLiteral("Proveedor")), txtProveedor);
    campo(etiqueta(QStringLiteral("Unidades")), txtUnidades);
    campo(lblCosto, txtCosto);
    campo(etiqueta(QStringLiteral("Peso (lbs.)")), txtPeso);

    chkHabil = marca("chkHabil", QStringLiteral("Habilitado"));
    chkNSerie = marca("chkNSerie", QStringLiteral("Número Serie"));
    chkOrdenE = marca("chkOrdenE", QStringLiteral("Orden en Espera"));
    chkCombo = marca("chkCombo", QStringLiteral("Combo"));
    chkColeccion = marca("chkColeccion", QStringLiteral("Colección"));
    btnCombo = BotonDialogo("btnCombo", QStringLiteral("Combo"));
    btnColeccion = BotonDialogo("btnColeccion", QStringLiteral("Colección"));
    auto* marcas = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{chkHabil, chkNSerie, chkOrdenE, chkCombo, chkColeccion, btnCombo, btnColeccion})
        marcas->addWidget(w);
    g->addLayout(marcas, fila++, 0, 1, 4);

    lblPrecios[0] = BotonDialogo("lblPrecios_0", QStringLiteral("Precios"));
    lblPrecios[1] = BotonDialogo("lblPrecios_1", QStringLiteral("Max/Min"));
    for (int i = 0; i < 2; ++i) {
        lblPrecios[i]->setFlat(true);
        connect(lblPrecios[i], &QPushButton::clicked, this, [this, i] { lblPrecios_Click(i); });
        g->addWidget(lblPrecios[i], fila, i);
        picPrecios[i] = new QWidget(this);
        picPrecios[i]->setObjectName(QStringLiteral("picPrecios_%1").arg(i));
    }
    ++fila;
    dgrPrecios = new QTableView(picPrecios[0]);
    // The models show precios_ and limites_, which this class also changes directly. After such a
    // change the model needs recargar, or the grid goes on showing the old rows.
    modeloPrecios_ = new ModeloPrecios(precios_, this);
    PrepararGridPrecios(dgrPrecios, modeloPrecios_, false);
    (new QVBoxLayout(picPrecios[0]))->addWidget(dgrPrecios);
    dgrExistencias = new QTableView(picPrecios[1]);
    dgrExistencias->setObjectName(QStringLiteral("dgrExistencias"));
    modeloLimites_ = new ModeloLimites(limites_, this);
    dgrExistencias->setModel(modeloLimites_);
    // The choices are fetched through the lambda when they are asked for, so the points of sale
    // that LimpiarProducto reads again reach the editor without a new delegate.
    dgrExistencias->setItemDelegateForColumn(
        0, new DelegadoOpciones([this](const QModelIndex&) { return modeloLimites_->puntosVenta; }, false, dgrExistencias));
    (new QVBoxLayout(picPrecios[1]))->addWidget(dgrExistencias);
    // Both pages share the same cells of the layout; lblPrecios_Click picks which one is seen.
    for (QWidget* p : picPrecios) g->addWidget(p, fila, 0, 1, 4);
    ++fila;

    btnAceptar = BotonDialogo("btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnCancelar = BotonDialogo("btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    btnEliminar = BotonDialogo("btnEliminar", QStringLiteral("Eliminar"), QStringLiteral("Eliminar (Ctrl+D)"));
    btnAdd = BotonDialogo("btnAdd", QStringLiteral("+"), QStringLiteral("Agregar (Ctrl++)"));
    btnSup = BotonDialogo("btnSup", QStringLiteral("-"), QStringLiteral("Eliminar (Ctrl+-)"));
    btnDerivados = BotonDialogo("btnDerivados", QStringLiteral("Derivados"));
    btnDocumentacion = BotonDialogo("btnDocumentacion", QStringLiteral("Documentación"));
    btnExit = BotonDialogo("btnExit", QStringLiteral("X"));
    btnMin = BotonDialogo("btnMin", QStringLiteral("_"));
    auto* botones = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnAdd, btnSup, btnDerivados, btnDocumentacion, btnAceptar, btnCancelar,
                                                      btnEliminar, btnMin, btnExit})
        botones->addWidget(w);
    g->addLayout(botones, fila++, 0, 1, 4);

    connect(btnDerivados, &QPushButton::clicked, this, [this] { Derivados(); });
    connect(btnDocumentacion, &QPushButton::clicked, this, [this] {
        if (llnIdProducto > 0) AbrirDocumentacion(llnIdProducto, false);
    });
    connect(btnMin, &QPushButton::clicked, this, [this] { showMinimized(); });
    // toggled also fires when code calls setChecked, unlike clicked. Both handlers therefore
    // return at once while the form is in search mode, which lets LimpiarProducto and
    // MostrarProducto set the boxes without side effects.
    connect(chkCombo, &QCheckBox::toggled, this, [this] { cambioCombo(); });
    connect(chkColeccion, &QCheckBox::toggled, this, [this] { cambioColeccion(); });
    connect(btnCombo, &QPushButton::clicked, this, [this] { clickCombo(); });
    connect(btnColeccion, &QPushButton::clicked, this, [this] {
        // The composition dialog serves both uses: type 4 is set here for a collection, type 3 in
        // clickCombo for a combo.
        combo_->llnIdTipo = 4;
        MostrarModal(*combo_);
        cambiado_ = true;
    });
    // textChanged fires for setText as well as for typing, so llenando_ keeps the form's own
    // filling from counting as an edit. A new product needs no mark here, since NuevoProducto has
    // already set cambiado_.
    for (QLineEdit* e : {txtCodBar, txtCodigo, txtProducto, txtDescripcion, txtUnidades, txtCosto, txtPeso})
        connect(e, &QLineEdit::textChanged, this, [this] { if (mostrado_ && !llenando_) cambiado_ = true; });
    // clicked comes from the user and not from setChecked, so filling these boxes needs no guard.
    for (QCheckBox* c : {chkHabil, chkNSerie, chkOrdenE})
        connect(c, &QCheckBox::clicked, this, [this] { if (mostrado_) cambiado_ = true; });
    // A family, brand or supplier typed by the user is no longer the one chosen, however the
    // screen was reached: the name is looked up before it counts.
    auto tecleado = [this](QLineEdit* e, int* clave) {
        // textEdited is not emitted by setText, so a name filled in by MostrarProducto keeps its
        // key. The pointer is captured by value and points to a member of this form, so it stays
        // good after the constructor ends.
        connect(e, &QLineEdit::textEdited, this, [this, clave] {
            *clave = 0;
            if (nuevo_ || mostrado_) cambiado_ = true;
        });
    };
    tecleado(txtFamilia, &IdFamilia);
    tecleado(txtMarca, &IdMarca);
    tecleado(txtProveedor, &llnIdProveedor);
    connect(modeloPrecios_, &ModeloPrecios::cambiado, this, [this] { cambiado_ = true; });
    connect(modeloLimites_, &ModeloLimites::cambiado, this, [this] { cambiado_ = true; });
    // Queued, so the message box and the reopened cell come once the model has finished with the
    // refused value, and not in the middle of that edit.
    connect(modeloLimites_, &ModeloLimites::limiteRechazado, this, &frmProductos::mensajeLimite, Qt::QueuedConnection);
    precios_.alFallarFormula = [] { MostrarMensaje(QStringLiteral("Error en fórmula."), Estilo::Exclamacion, QString()); };

    // The company's name above the fields, shrunk until it fits.
    auto* lblName = Control<QLabel>(this, "lblName");
    PonerNombreEmpresa(lblName);
    g->addWidget(lblName, fila, 0, 1, 4);
    // The shortcuts do not pass through the buttons, so each action whose button can be disabled
    // tests that state itself. Without the test, Ctrl+D would start a deletion with no product on
    // screen.
    TeclasPrecios({[this] { if (btnAceptar->isEnabled()) Aceptar(); }, [this] { Cancelar(); },
                   [this] { if (btnEliminar->isEnabled()) Eliminar(); }, [this] { if (btnAdd->isEnabled()) Agregar(); },
                   [this] { if (btnSup->isEnabled()) Suprimir(); }, [this] { MenuAcciones(); }},
                  {btnAceptar, btnCancelar, btnEliminar, btnAdd, btnSup, btnExit})
        .al(Qt::Key_F4, [] { Mnu().subHrCc_Click(); });
    PrepararPantalla(this);
    if (!PuedeVerCostos()) OcultarCostos(this);
    modeloPrecios_->preciosBase = blPreciosBase;
    // A single composition dialog lives as long as the form and is used again for each product. It
    // has to exist before LimpiarProducto, which resets it.
    combo_ = new frmDetalleCombo(this);
    combo_->setWindowFlags(Qt::Dialog);
    LimpiarProducto();
    // Role 2 gets a restricted form: these fields are disabled here, MostrarProducto disables more
    // once a product is loaded, and Activar hides the price and limit pages.
    limitado_ = inRolUsuario == 2;
    if (limitado_)
        for (QWidget* w : std::initializer_list<QWidget*>{chkHabil, chkColeccion, chkCombo, txtFamilia, txtMarca, txtUnidades})
            w->setEnabled(false);
    lblPrecios_Click(0);
}

frmProductos::~frmProductos() = default;

// Applies the global settings to the form. Reading them here and not in the constructor lets a
// form that is already built follow a changed setting the next time this runs.
void frmProductos::Activar()
{
    lblCosto->setText(blCostoPromedio ? QStringLiteral("Costo Prom.") : QStringLiteral("Costo"));
    dgrPrecios->setColumnHidden(Col::PrecioBase, !blPreciosBase);
    dgrPrecios->setColumnHidden(Col::Min, false);
    chkOrdenE->setVisible(blOrdenEnEspera);
    chkNSerie->setVisible(blNumerosDeSerie);
    txtUnidades->setVisible(blUnidades || blDerivados);
    btnDerivados->setVisible(!chkCombo->isChecked() && !chkColeccion->isChecked() && blDerivados);
    chkColeccion->setVisible(blColCombo);
    chkCombo->setVisible(blColCombo);
    btnColeccion->setVisible(chkColeccion->isChecked() && llnIdProducto != 0 && blColCombo);
    btnCombo->setVisible(chkCombo->isChecked() && llnIdProducto != 0 && blColCombo);
    txtPeso->setVisible(blPesoDeProductos);
    lblFamilia->setText(stDescripFamilias.isEmpty() ? QStringLiteral("Familia") : stDescripFamilias);
    lblMarca->setText(stDescripMarcas.isEmpty() ? QStringLiteral("Marca") : stDescripMarcas);
    // Comes after the other visibility settings, so nothing above can show the pages again for the
    // restricted role.
    if (limitado_)
        for (QWidget* w : std::initializer_list<QWidget*>{dgrPrecios, lblPrecios[0], lblPrecios[1], picPrecios[0], picPrecios[1], btnAdd, btnSup})
            w->hide();
}

// Empties the form and returns it to search mode. llenando_ is on throughout, so clearing the
// boxes does not count as editing.
void frmProductos::LimpiarProducto()
{
    llenando_ = true;
    precios_.limpiar();
    precios_.costo = Dinero();
    for (QLineEdit* e : {txtFamilia, txtMarca, txtCodBar, txtCodigo, txtProducto, txtUnidades, txtDescripcion, txtProveedor})
        e->clear();
    IdGen = IdMarca = IdFamilia = 0;
    // Supplier 1 is the starting key, not 0. As sinBuscar treats 0 as a name still to be looked
    // up, the supplier box asks for no search until the user types in it.
    llnIdProveedor = 1;
    txtPeso->setText(QStringLiteral("0"));
    llnIdProducto = 0;
    txtCosto->setText(QStringLiteral("0"));
    // Copied from the box so that leaving an untouched cost box finds no difference and
    // recalculates nothing.
    costoAnterior_ = txtCosto->text();
    costoCargado_.clear();
    // The modes go off before the combo and collection boxes are cleared below; their handlers
    // would otherwise run and replace the price rows or change the buttons.
    nuevo_ = mostrado_ = cambiado_ = costoDejado_ = false;
    chkHabil->setChecked(false);
    chkCombo->setChecked(false);
    chkColeccion->setChecked(false);
    txtCodigo->setEnabled(true);
    txtProducto->setEnabled(true);
    btnDerivados->setEnabled(false);
    btnEliminar->setEnabled(false);
    btnCombo->hide();
    btnColeccion->hide();
    modeloPrecios_->recargar();
    limites_.clear();
    modeloLimites_->recargar();
    modeloLimites_->puntosVenta.clear();
    // At most two points of sale are read, and their number is also the limit on stock rows that
    // Agregar applies.
    QSqlQuery pv = EjecutarSql(QStringLiteral("SELECT IdPVenta, PVenta FROM PVentas WHERE IdPVenta = 1 OR IdPVenta = 2 ORDER BY IdPVenta"));
    while (pv.next()) modeloLimites_->puntosVenta.append({pv.value(1).toString(), pv.value(0).toInt()});
    modeloPrecios_->LeerTiposCliente();
    modeloPrecios_->LeerNombres();
    // The keys are set before Inicio, here as in MostrarProducto, so that the dialog starts from
    // them; zeros stand for no product.
    combo_->llnIdCombo = 0;
    combo_->llnIdPrecio = 0;
    combo_->Inicio();
    chkOrdenE->setChecked(false);
    chkNSerie->setChecked(false);
    llenando_ = false;
}

// Switches from searching to entering a new product. What is already typed in the boxes stays, so
// the code or name that was not found becomes that of the new product. cambiado_ is set at once,
// so Aceptar goes on to save even if nothing else is typed.
void frmProductos::NuevoProducto()
{
    limites_.clear();
    modeloLimites_->recargar();
    cambiado_ = nuevo_ = true;
    // A cost left before the code was taken (a click away from it) gives the first price now.
    if (costoDejado_) primerPrecio();
    chkHabil->setChecked(true);
    chkCombo->setChecked(false);
    chkColeccion->setChecked(false);
}

// Fills the form from a product that was found, its price rows and its composition, if it has one.
// mostrado_ is set near the end: until then the check box handlers see search mode and ignore the
// changes made here.
void frmProductos::MostrarProducto(const DatosProducto& d, int tipo)
{
    llenando_ = true;
    llnIdProducto = d.IdProducto;
    IdGen = d.IdGen;
    IdFamilia = d.IdFamilia;
    IdMarca = d.IdMarca;
    txtFamilia->setText(d.Familia);
    txtMarca->setText(d.Marca);
    txtCodBar->setText(d.CodBar);
    txtCodigo->setText(d.Codigo);
    txtProducto->setText(d.Producto);
    txtDescripcion->setText(d.Descripcion);
    tipo_ = tipo;
    llnIdProveedor = d.IdProveedor;
    txtProveedor->setText(d.Proveedor);
    chkOrdenE->setChecked(d.OrdenE);
    chkNSerie->setChecked(d.NSerie);
    // A combo shown earlier may have left the box read-only; it is locked again below if this
    // product calls for it.
    txtCosto->setReadOnly(false);
    txtCosto->setText(d.Costo);
    // Two copies with different uses: costoAnterior_ tells salirCosto whether the text has changed
    // since it was last handled, while costoCargado_ keeps the cost as read and goes with the data
    // when saving.
    costoAnterior_ = costoCargado_ = d.Costo;
    txtPeso->setText(QString::number(d.Peso, 'g', 12));
    txtUnidades->setText(d.Unidades);
    chkHabil->setChecked(d.Habil);
    limites_ = d.limites;
    modeloLimites_->recargar();
    precios_.costo = Dinero::desdeTexto(d.Costo);
    CargarPreciosProducto(precios_, d.IdProducto, tipo);
    modeloPrecios_->recargar();
    if (!precios_.filas.empty()) dgrPrecios->setCurrentIndex(modeloPrecios_->index(0, Col::Precio));
    btnDerivados->setEnabled(true);
    btnCombo->setEnabled(true);

    // Rows in DetalleCombo make the product a composition, and the type then decides which kind.
    // With rows, type 3 is a combo and type 1 a collection; type 3 without rows is neither.
    const bool composicion = mdlPrincipal::ExisteRegistro(QStringLiteral("DetalleCombo"), QStringLiteral("IdProducto = ?"), {d.IdProducto});
    const bool esCombo = composicion && tipo == 3;
    if (composicion) {
        combo_->llnIdCombo = d.IdProducto;
        combo_->llnIdPrecio = precios_.filas.empty() ? 0 : precios_.filas.front().IdPrecio;
        combo_->Inicio();
    }
    chkCombo->setChecked(esCombo);
    chkColeccion->setChecked(composicion && !esCombo);
    btnCombo->setVisible(esCombo);
    btnColeccion->setVisible(composicion && !esCombo);
    btnDerivados->setVisible(!composicion && blDerivados);
    if (esCombo) {
        txtCosto->setReadOnly(blPrecioComboDetalle);
        modeloPrecios_->bloquear(Col::Tipo, true);
        if (blPrecioComboDetalle) {
            modeloPrecios_->bloquear(Col::Precio, true);
            modeloPrecios_->bloquear(Col::Porcentaje, true);
            // With this setting a combo's price is the total of its parts, so the first row shows
            // that total in place of the price just loaded. As cambiado_ is cleared further down,
            // this does not count as an edit.
            if (!precios_.filas.empty()) precios_.filas.front().Precio = combo_->total();
        }
    } else if (!composicion) {
        for (int c : {int(Col::Tipo), int(Col::Precio), int(Col::Porcentaje)}) modeloPrecios_->bloquear(c, false);
    }
    if (composicion && blPrecioComboDetalle) {
        btnAdd->setEnabled(false);
        btnSup->setEnabled(false);
    } else if (!composicion) {
        btnAdd->setEnabled(true);
        btnSup->setEnabled(true);
    }
    txtUnidades->setReadOnly(composicion);
    modeloPrecios_->recargar();

    mostrado_ = true;
    btnEliminar->setEnabled(true);
    // Cleared last, so that nothing done while filling makes Aceptar save a product the user has
    // not touched.
    cambiado_ = false;
    llenando_ = false;
    if (limitado_) {
        for (QWidget* w : std::initializer_list<QWidget*>{txtCodigo, txtProducto, btnAdd, btnSup, btnEliminar}) w->setEnabled(false);
        txtCodBar->setFocus();
    }
}

void frmProductos::lblPrecios_Click(int Index) { MostrarPagina(lblPrecios, picPrecios, 2, Index); }

// Makes a cell current and opens its editor. The column comes first in the parameters, the reverse
// of the model's index call. Where the editor is a line edit its text is selected, so typing
// replaces it; for other editors the cast gives null and nothing is selected.
void frmProductos::EditarCelda(int columna, int fila, QTableView* grid)
{
    grid->setFocus();
    const QModelIndex i = grid->model()->index(fila, columna);
    grid->setCurrentIndex(i);
    grid->edit(i);
    if (auto* e = qobject_cast<QLineEdit*>(grid->indexWidget(i) ? grid->indexWidget(i) : grid->focusWidget())) e->selectAll();
}

// The number has two uses: 1 selects the text about the minimum, another value the one about the
// maximum, and it is also the column of the cell reopened for correction.
void frmProductos::mensajeLimite(int mensaje, int fila)
{
    MostrarMensaje(mensaje == 1 ? QStringLiteral("La existencia mínima no puede ser") + QLatin1Char('\r') + QStringLiteral("mayor a la existencia máxima")
                                : QStringLiteral("La existencia máxima no puede ser") + QLatin1Char('\r') + QStringLiteral("menor a la existencia mínima"),
                   Estilo::Exclamacion, QStringLiteral("Productos"));
    EditarCelda(mensaje, fila, dgrExistencias);
}

// Moving the focus away from the cost box makes eventFilter call salirCosto a second time. That
// does no harm: the text then equals costoAnterior_, and primerPrecio adds nothing once a row
// exists.
void frmProductos::proximoCampo(QLineEdit* caja, bool)
{
    // Enter moves on: what leaving the cost box does happens now.
    if (caja == txtCosto) salirCosto();
    focusNextChild();
}

// Looks up the trimmed text as a bar code or as a code, depending on the box. A match fills the
// form; otherwise the user may create the product, and declining empties the box. An empty box
// does nothing.
void frmProductos::buscarCodigo(QLineEdit* caja)
{
    const QString t = caja->text().trimmed();
    if (t.isEmpty()) return;
    caja->setText(t);
    const bool barras = caja == txtCodBar;
    int tipo = 1;
    if (auto d = BuscarProducto(barras ? QStringLiteral("CodBar") : QStringLiteral("Codigo"), t, &tipo)) {
        MostrarProducto(*d, tipo);
        return;
    }
    const QString pregunta = preguntaCrear(barras ? QStringLiteral("No existe el código de barras ") : QStringLiteral("No existe el código "), t);
    if (MostrarMensaje(pregunta, 36, QStringLiteral("Productos")) != Respuesta::Si) {
        caja->clear();
        return;
    }
    NuevoProducto();
    // What is typed next belongs to the next field, not to the code just taken.
    (barras ? txtCodigo : txtProducto)->setFocus();
}

// Lets the user choose a product by name. A key above 0 loads that product, 0 means none was found
// and offers to create it, and a negative key leaves the form in search mode. llnIdProducto takes
// the key in each case, so it can be -1; datos turns that into 0.
void frmProductos::buscarNombre()
{
    QString t = txtProducto->text();
    int id = -1;
    BuscarDesdeCaja(txtProducto, 2, id, t);
    llnIdProducto = id;
    if (id > 0) {
        int tipo = 1;
        if (auto d = BuscarProducto(QStringLiteral("IdProducto"), id, &tipo)) MostrarProducto(*d, tipo);
    } else if (id == 0) {
        if (MostrarMensaje(QStringLiteral("No se encontró el producto") + QLatin1Char('\r') + txtProducto->text() + QLatin1Char('\r')
                               + QStringLiteral("¿Desea crearlo?"),
                           36, QStringLiteral("Productos")) == Respuesta::Si) {
            NuevoProducto();
            txtDescripcion->setFocus();
        } else {
            txtProducto->clear();
        }
    }
}

// Looks up a family or brand and stores its key in the member passed by reference. A negative
// result is stored as 0, so the name still counts as not looked up and Aceptar will ask again.
void frmProductos::buscarLista(QLineEdit* caja, quint8 tipo, int& clave)
{
    QString t = caja->text();
    int id = -1;
    BuscarDesdeCaja(caja, tipo, id, t);
    clave = id < 0 ? 0 : id;
}

// Differs from buscarLista when nothing is found: a key of 0 leads to creating the supplier, whose
// key is then used. A negative result becomes 0, meaning still to be looked up.
void frmProductos::buscarProveedor()
{
    QString t = txtProveedor->text();
    int id = -1;
    BuscarDesdeCaja(txtProveedor, 1, id, t);
    if (id == 0) {
        // A supplier typed but not on file: the supplier screen creates it.
        llnIdProveedor = CrearProveedor(txtProveedor->text());
    } else {
        llnIdProveedor = id < 0 ? 0 : id;
    }
}

// Carries a changed cost into the price buffer and recalculates its rows. The texts are compared,
// not the amounts, so going from 5 to 5.0 counts as a change. Afterwards a new product gets its
// first price row if it has none.
void frmProductos::salirCosto()
{
    if (txtCosto->text() != costoAnterior_) {
        costoAnterior_ = txtCosto->text();
        precios_.costo = Dinero::desdeTexto(txtCosto->text());
        precios_.recalcularCosto();
        modeloPrecios_->recargar();
        if (mostrado_ || nuevo_) cambiado_ = true;
    }
    // Remembered because the cost can be left before the product is known to be new. primerPrecio
    // does nothing then, and NuevoProducto calls it again when it finds this flag.
    costoDejado_ = true;
    primerPrecio();
}

// Adds the first price row from the cost in the box, for a new product without rows only; a
// product loaded from the catalogue keeps the rows it has.
void frmProductos::primerPrecio()
{
    if (!precios_.filas.empty() || !nuevo_) return;
    precios_.costo = Dinero::desdeTexto(txtCosto->text());
    precios_.agregar();
    modeloPrecios_->recargar();
}

// True for a family, brand or supplier box whose key is 0. Any other box gives -1 and so never
// asks for a catalogue search.
bool frmProductos::sinBuscar(const QLineEdit* caja) const
{
    const int clave = caja == txtFamilia ? IdFamilia : caja == txtMarca ? IdMarca : caja == txtProveedor ? llnIdProveedor : -1;
    return clave == 0;
}

void frmProductos::buscarCatalogo(QLineEdit* caja)
{
    if (caja == txtFamilia) buscarLista(txtFamilia, 7, IdFamilia);
    else if (caja == txtMarca) buscarLista(txtMarca, 12, IdMarca);
    else buscarProveedor();
}

// Handles the keys of the text boxes by mode. Enter searches from a code or name box in search
// mode, then from a box whose key is 0, and otherwise moves on. Tab searches only when there is
// text, whereas Enter in an empty family box with key 0 still opens the search.
bool frmProductos::eventFilter(QObject* o, QEvent* e)
{
    auto* caja = qobject_cast<QLineEdit*>(o);
    if (caja == txtCosto && e->type() == QEvent::FocusOut) salirCosto();
    if (caja && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Read before any search, because the searches below can change the mode.
        const bool busqueda = !nuevo_ && !mostrado_;
        // Leaving a typed code or name with Tab looks it up, as Enter does; a new one has placed
        // the cursor itself.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && busqueda
            && (caja == txtCodBar || caja == txtCodigo || caja == txtProducto) && !caja->text().trimmed().isEmpty()) {
            if (caja == txtProducto) buscarNombre();
            else buscarCodigo(caja);
            // True swallows the Tab: a new product has already put the focus on its next field,
            // and the Tab would move it one further. In the other cases the Tab goes on as usual.
            return nuevo_;
        }
        // A family, brand or supplier typed and left with Tab is looked up as with Enter; the
        // Tab then moves on, the name kept when nothing was chosen (Aceptar asks again).
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && sinBuscar(caja) && !caja->text().trimmed().isEmpty()) {
            buscarCatalogo(caja);
            return false;
        }
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return QDialog::eventFilter(o, e);
        if (busqueda && (caja == txtCodBar || caja == txtCodigo)) buscarCodigo(caja);
        else if (busqueda && caja == txtProducto) buscarNombre();
        else if (sinBuscar(caja)) buscarCatalogo(caja);
        else proximoCampo(caja, true);
        // Enter stops here; passed on, QDialog could take it as a press of its default button.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// The cases below follow the place in the list. Without a product, place 2 is Salir; with one it
// is Eliminar, place 3 opens the combo, collection or derived items, and place 4 closes. The last
// list has nothing for place 3, so it carries the number 4 after Salir.
void frmProductos::MenuAcciones()
{
    QVariantList t{QStringLiteral("Aceptar"), QStringLiteral("Cancelar")};
    if (llnIdProducto <= 0) t << QStringLiteral("Salir");
    else if (chkCombo->isChecked() && chkCombo->isVisible()) t << QStringLiteral("Eliminar") << QStringLiteral("Combo") << QStringLiteral("Salir");
    else if (chkColeccion->isChecked() && chkColeccion->isVisible()) t << QStringLiteral("Eliminar") << QStringLiteral("Colección") << QStringLiteral("Salir");
    else if (btnDerivados->isVisible()) t << QStringLiteral("Eliminar") << QStringLiteral("Derivados") << QStringLiteral("Salir");
    else t << QStringLiteral("Eliminar") << QStringLiteral("Salir") << 4;
    switch (ElegirOpcion(this, t)) {
    case 0: Aceptar(); break;
    case 1: Cancelar(); break;
    case 2:
        if (llnIdProducto > 0) Eliminar();
        else close();
        break;
    case 3:
        if (btnCombo->isVisible()) clickCombo();
        else if (btnColeccion->isVisible()) btnColeccion->click();
        else Derivados();
        break;
    case 4: close(); break;
    default: break;
    }
}

// Copies the boxes, keys and limits into one record for checking and saving. The price rows are
// not in it; they travel separately in precios_.
DatosProducto frmProductos::datos() const
{
    DatosProducto d;
    d.IdProducto = llnIdProducto > 0 ? llnIdProducto : 0;
    d.nuevo = nuevo_;
    d.CodBar = txtCodBar->text();
    d.Codigo = txtCodigo->text();
    d.Producto = txtProducto->text();
    d.Descripcion = txtDescripcion->text();
    d.Familia = txtFamilia->text();
    d.Marca = txtMarca->text();
    d.Proveedor = txtProveedor->text();
    d.IdFamilia = IdFamilia;
    d.IdMarca = IdMarca;
    d.IdGen = IdGen;
    d.IdProveedor = llnIdProveedor;
    d.Unidades = txtUnidades->text();
    d.unidadesVisibles = blUnidades || blDerivados;
    d.Costo = txtCosto->text();
    d.CostoCargado = costoCargado_;
    d.Peso = Val(txtPeso->text());
    d.Habil = chkHabil->isChecked();
    d.NSerie = chkNSerie->isChecked();
    d.OrdenE = chkOrdenE->isChecked();
    d.Combo = chkCombo->isChecked();
    d.Coleccion = chkColeccion->isChecked();
    d.limites = limites_;
    return d;
}

// Checks a copy of the data, then writes the texts and limits back from it, since the check may
// alter them; this happens even when it fails. On failure the message is shown and the focus goes
// to the field at fault.
bool frmProductos::ValidarProducto()
{
    DatosProducto d = datos();
    // The namespace is needed: this member hides the free function of the same name.
    const auto fallo = catalogo::ValidarProducto(d, precios_, stDescripFamilias.isEmpty() ? QStringLiteral("Familia") : stDescripFamilias,
                                                 stDescripMarcas.isEmpty() ? QStringLiteral("Marca") : stDescripMarcas);
    // Without this flag, writing the texts back to a shown product would mark it as changed.
    llenando_ = true;
    txtCodBar->setText(d.CodBar);
    txtCodigo->setText(d.Codigo);
    txtProducto->setText(d.Producto);
    txtDescripcion->setText(d.Descripcion);
    txtFamilia->setText(d.Familia);
    txtMarca->setText(d.Marca);
    txtUnidades->setText(d.Unidades);
    llenando_ = false;
    limites_ = d.limites;
    modeloLimites_->recargar();
    modeloPrecios_->recargar();
    if (!fallo) return true;
    MostrarMensaje(fallo->mensaje, fallo->estilo, fallo->titulo);
    // A fault in a limit row opens that row's first column. Other faults name a widget, which is
    // found by its object name, so the names given in the constructor have to match those the
    // check uses.
    if (fallo->control == QLatin1String("dgrExistencias")) EditarCelda(0, fallo->fila, dgrExistencias);
    else if (auto* w = findChild<QWidget*>(fallo->control)) w->setFocus();
    return false;
}

// The new key, the mode and the loaded cost are set only after the write has returned, so an
// exception from it leaves the form as it was, ready for another attempt.
bool frmProductos::GuardarProducto()
{
    DatosProducto d = datos();
    return GuardarMostrandoError([&] {
        llnIdProducto = catalogo::GuardarProducto(d, precios_, &combo_->composicion(), blPrecioComboDetalle, blUnidades || blDerivados);
        nuevo_ = false;
        costoCargado_ = d.Costo;
    });
}

// Saves in steps, each of which can stop the rest: pending searches, the check of the fields, the
// check of the composition, the write.
void frmProductos::Aceptar()
{
    // The three boxes are passed with their own searches, for text typed but not yet looked up. If
    // this returns false, nothing is saved on this press.
    if (!BuscarAntesDeAceptar(nuevo_ || mostrado_,
                              {{txtCodBar, [this] { buscarCodigo(txtCodBar); }},
                               {txtCodigo, [this] { buscarCodigo(txtCodigo); }},
                               {txtProducto, [this] { buscarNombre(); }}},
                              nuevo_))
        return;
    if (!cambiado_) {
        LimpiarProducto();
        txtCodBar->setFocus();
        return;
    }
    // A name typed and never looked up (the box left with a click) is looked up now, not dropped.
    for (QLineEdit* caja : {txtFamilia, txtMarca, txtProveedor})
        if (sinBuscar(caja) && !caja->text().trimmed().isEmpty()) buscarCatalogo(caja);
    if (!ValidarProducto()) return;
    // The composition is saved along with the product, so it has to be valid first; if not, its
    // dialog opens and nothing is written.
    if (chkCombo->isChecked() || chkColeccion->isChecked()) {
        if (chkColeccion->isChecked()) combo_->llnIdTipo = 4;
        if (!combo_->DValidos()) {
            combo_->show();
            return;
        }
    }
    if (!GuardarProducto()) return;
    // A form opened by another screen is hidden without being cleared: the caller reads
    // llnIdProducto afterwards, and LimpiarProducto would set it to 0.
    if (lblLlamada) {
        hide();
        return;
    }
    LimpiarProducto();
    txtCodBar->setFocus();
}

// Called from another screen, it leaves Cancelo set for the caller and hides; otherwise it drops
// what was typed and returns to searching.
void frmProductos::Cancelar()
{
    if (lblLlamada) {
        Cancelo = true;
        hide();
        return;
    }
    LimpiarProducto();
    txtCodBar->setFocus();
}

// The form is cleared only after the deletion went through; if the user declines, the product
// stays on screen.
void frmProductos::Eliminar()
{
    if (!PreguntarYEliminar(QStringLiteral("¿Desea eliminar el producto") + QLatin1Char('\r') + txtProducto->text() + QStringLiteral("?"),
                            [this] { EliminarProducto(llnIdProducto, txtProducto->text(), txtCodigo->text()); }))
        return;
    LimpiarProducto();
    txtCodBar->setFocus();
}

// Adds a row to whichever page is showing. isHidden is true only for a page hidden explicitly, and
// the restricted role has both hidden, so nothing is added there.
void frmProductos::Agregar()
{
    if (!nuevo_ && !mostrado_) return;
    if (picPrecios[0]->isHidden()) {
        // No more rows than points of sale: with two read, a third press adds nothing.
        if (!picPrecios[1]->isHidden() && limites_.size() < size_t(modeloLimites_->puntosVenta.size())) {
            limites_.push_back({});
            modeloLimites_->recargar();
            cambiado_ = true;
        }
        return;
    }
    AgregarFilaPrecio(precios_, modeloPrecios_, dgrPrecios, Dinero::desdeTexto(txtCosto->text()));
    cambiado_ = true;
}

// Removes the current row of the page that is showing. Without a current row, r is -1 and the
// limits stay as they are. For prices, a false result means that no row was removed, so the form
// is not marked as changed.
void frmProductos::Suprimir()
{
    if (!nuevo_ && !mostrado_) return;
    if (picPrecios[0]->isHidden()) {
        const int r = dgrExistencias->currentIndex().row();
        if (!picPrecios[1]->isHidden() && r >= 0 && r < int(limites_.size())) {
            limites_.erase(limites_.begin() + r);
            modeloLimites_->recargar();
            cambiado_ = true;
        }
        return;
    }
    if (!QuitarFilaPrecio(precios_, modeloPrecios_, dgrPrecios, QStringLiteral("El Producto debe tener un precio. "))) return;
    cambiado_ = true;
}

void frmProductos::Derivados()
{
    frmDerivados f(this);
    f.llnIdProducto = llnIdProducto;
    // Reads the boxes each time it is called, so the derived items work with the cost, units and
    // weight on screen, saved or not. The form is modal and local, so this object outlives the
    // lambda.
    f.producto = [this] {
        return DatosPadre{txtProducto->text(), Dinero::desdeTexto(txtCosto->text()), Val(txtUnidades->text()), Val(txtPeso->text())};
    };
    MostrarModal(f);
}

// Replaces the price rows with a single new one based on the cost on screen. Becoming a combo or a
// collection therefore drops the rows the product had.
void frmProductos::unaFilaNueva()
{
    precios_.limpiar();
    AgregarFilaPrecio(precios_, modeloPrecios_, dgrPrecios, Dinero::desdeTexto(txtCosto->text()));
}

// Unticks the other box without the effects of its handler. If combo is ticked while collection is
// on, cambioColeccion would otherwise run its unticked branch, hiding btnCombo and showing
// btnDerivados again.
void frmProductos::desmarcarSolo(QCheckBox* caja)
{
    // With both modes off, the other box's handler leaves the screen as this one set it.
    const bool nuevo = nuevo_, mostrado = mostrado_;
    nuevo_ = mostrado_ = false;
    caja->setChecked(false);
    nuevo_ = nuevo;
    mostrado_ = mostrado;
}

// Switches the form into or out of combo mode. A product on file is refused if it has derived
// items or is itself part of a combo; a new one needs no such check. With blPrecioComboDetalle the
// amounts come from the parts, so cost, price, percentage and the row buttons are locked.
void frmProductos::cambioCombo()
{
    const bool mostrado = mostrado_;
    if (!nuevo_ && !mostrado) return;
    if (chkCombo->isChecked()) {
        if (mostrado) {
            QString m;
            if (mdlPrincipal::ExisteRegistro(QStringLiteral("Derivados"), QStringLiteral("IdProducto = ?"), {llnIdProducto}))
                m = QStringLiteral("El Producto tiene derivados.");
            else if (mdlPrincipal::ExisteRegistro(QStringLiteral("DetalleCombo"), QStringLiteral("IdProSer = ? AND IdTipo = 1 AND IdDerivado = 0"),
                                                  {llnIdProducto}))
                m = QStringLiteral("El Producto ya esta incluido en un combo.");
            if (!m.isEmpty()) {
                MostrarMensaje(QStringLiteral("Imposible conversión a combo.") + QStringLiteral("\r\n") + m, Estilo::Critico, QStringLiteral("Combos"));
                // This calls the handler again through toggled; the inner call takes the unticked
                // branch and restores the buttons and columns before this one returns.
                chkCombo->setChecked(false);
                return;
            }
        }
        btnCombo->show();
        btnDerivados->hide();
        btnColeccion->hide();
        txtCosto->setReadOnly(blPrecioComboDetalle);
        modeloPrecios_->bloquear(Col::Tipo, true);
        modeloPrecios_->bloquear(Col::Precio, blPrecioComboDetalle);
        modeloPrecios_->bloquear(Col::Porcentaje, blPrecioComboDetalle);
        txtUnidades->setText(QStringLiteral("1"));
        txtUnidades->setReadOnly(true);
        if (blPrecioComboDetalle) {
            btnAdd->setEnabled(false);
            btnSup->setEnabled(false);
        }
        unaFilaNueva();
    } else {
        btnCombo->hide();
        btnDerivados->show();
        txtCosto->setReadOnly(false);
        txtUnidades->setReadOnly(false);
        for (int c : {int(Col::Tipo), int(Col::Precio), int(Col::Porcentaje)}) modeloPrecios_->bloquear(c, false);
        btnAdd->setEnabled(true);
        btnSup->setEnabled(true);
    }
    cambiado_ = true;
    if (chkCombo->isChecked()) desmarcarSolo(chkColeccion);
}

// The counterpart of cambioCombo for collections. The cost and the price columns stay open for
// typing, which also undoes any lock a combo had set, but there is one price row and units are
// fixed at 1.
void frmProductos::cambioColeccion()
{
    const bool mostrado = mostrado_;
    if (!nuevo_ && !mostrado) return;
    if (chkColeccion->isChecked()) {
        if (mostrado && mdlPrincipal::ExisteRegistro(QStringLiteral("Derivados"), QStringLiteral("IdProducto = ?"), {llnIdProducto})) {
            MostrarMensaje(QStringLiteral("Imposible conversión a combo.") + QStringLiteral("\r\n") + QStringLiteral("El Producto tiene derivados."),
                           Estilo::Critico, QStringLiteral("Combos"));
            chkColeccion->setChecked(false);
            return;
        }
        btnColeccion->show();
        btnDerivados->hide();
        btnCombo->hide();
        txtCosto->setReadOnly(false);
        for (int c : {int(Col::Tipo), int(Col::Precio), int(Col::Porcentaje)}) modeloPrecios_->bloquear(c, false);
        txtUnidades->setText(QStringLiteral("1"));
        txtUnidades->setReadOnly(true);
        unaFilaNueva();
    } else {
        btnCombo->hide();
        btnColeccion->hide();
        btnDerivados->show();
        txtUnidades->setReadOnly(false);
    }
    cambiado_ = true;
    if (chkColeccion->isChecked()) desmarcarSolo(chkCombo);
    // A collection keeps its single row, so the row buttons follow the box: disabled when ticked,
    // enabled again when not.
    btnAdd->setEnabled(!chkColeccion->isChecked());
    btnSup->setEnabled(!chkColeccion->isChecked());
}

// Opens the composition, then takes the combo's cost from it and, with blPrecioComboDetalle, the
// price of the current row as well.
void frmProductos::clickCombo()
{
    combo_->llnIdTipo = 3;
    MostrarModal(*combo_);
    txtCosto->setText(combo_->costo().aTexto(4));
    // Emptied so that salirCosto sees a difference and recalculates even when the dialog gives
    // back the same cost text as before.
    costoAnterior_.clear();
    salirCosto();
    // With no current row the view gives -1, which becomes row 0; the test below covers a buffer
    // without rows.
    const int r = std::max(0, dgrPrecios->currentIndex().row());
    if (r < int(precios_.filas.size())) {
        precios_.filas[size_t(r)].TipoP = 1;
        if (blPrecioComboDetalle) {
            precios_.filas[size_t(r)].Precio = combo_->total();
            precios_.recalcularFila(r, Col::Precio);
        }
        modeloPrecios_->recargar();
    }
    cambiado_ = true;
}

// Gives the menu a way to build each screen on demand, and other screens a way to create a product
// and receive its key.
void RegistrarPantallasCatalogo()
{
    RegistrarPantalla(QStringLiteral("frmProductos"), [] { return new frmProductos; });
    RegistrarPantalla(QStringLiteral("frmPrecios"), [] {
        // Closed, the menu's instance goes; the next opening loads a fresh one.
        auto* f = new frmPrecios;
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->Cargado = true;
        f->CargarProductosTrasMostrar();
        return f;
    });
    // Chosen again while open, the list is read afresh; the panel the user chose stays.
    RegistrarReapertura(QStringLiteral("frmPrecios"), [](QWidget* w) {
        if (auto* f = qobject_cast<frmPrecios*>(w)) f->CargarProductos();
    });
    RegistrarPantalla(QStringLiteral("frmServicios"), [] { return new frmServicios; });
    // lblLlamada makes Aceptar and Cancelar hide the form, so it can still be read here.
    // NuevoProducto puts it straight into entry mode, so Enter on the text passed in moves on
    // instead of searching. The result is the saved key, or kProductoCancelado after Cancelar.
    RegistrarCrearProducto([](const QString& texto, bool esCodigo) {
        frmProductos f;
        f.lblLlamada = true;
        f.NuevoProducto();
        (esCodigo ? f.txtCodBar : f.txtProducto)->setText(texto);
        MostrarModal(f);
        return f.Cancelo ? kProductoCancelado : f.llnIdProducto;
    });
}

} // namespace zelbo::catalogo
