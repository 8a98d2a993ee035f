/*
 * Builds and runs a dialog that edits one presentation of the product in llnIdProducto. Its state
 * is in two flags: both false while searching, mostrado_ once MostrarDerivado has filled the
 * boxes, nuevo_ once the user agrees to create one. cambiado_ tells Aceptar whether there is
 * anything to save, and llenando_ marks the program's own writes to the boxes so they don't count
 * as edits. Prices live in precios_ and reach the grid through modelo_. LimpiarDerivado returns
 * everything to the search state after saving, deleting or cancelling.
 */
#include "catalog/frmDerivados.h"

#include "catalog/EscrituraCatalogo.h"
#include "catalog/ModeloPrecios.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

namespace zelbo::catalogo {

frmDerivados::frmDerivados(QWidget* padre) : DialogoPrecios(padre), precios_(ReglasPrecio::actuales(), VarianteEditor::Derivado)
{
    setObjectName(QStringLiteral("frmDerivados"));
    setWindowTitle(QStringLiteral("Derivados"));
    auto* g = new QGridLayout(this);
    int fila = 0;
    // fila is captured by reference, so each call takes the next grid row. The event filter goes
    // on here because Enter and leaving a box are handled in eventFilter.
    auto texto = [&](const char* nombre, const QString& etiqueta) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->installEventFilter(this);
        auto* l = new QLabel(etiqueta, this);
        g->addWidget(l, fila, 0);
        g->addWidget(e, fila++, 1);
        return e;
    };
    txtCodBar = texto("txtCodBar", QStringLiteral("Código de barras"));
    txtCodigo = texto("txtCodigo", QStringLiteral("Código"));
    txtDerivado = texto("txtDerivado", QStringLiteral("Derivado"));
    txtUnidades = texto("txtUnidades", QStringLiteral("Unidades"));
    txtCosto = texto("txtCosto", QStringLiteral("Costo"));
    txtCosto->setProperty("Costo", true);
    txtPeso = texto("txtPeso", QStringLiteral("Peso (lbs.)"));
    chkHabil = new QCheckBox(QStringLiteral("Habilitado"), this);
    chkHabil->setObjectName(QStringLiteral("chkHabil"));
    chkNSerie = new QCheckBox(QStringLiteral("Número Serie"), this);
    chkNSerie->setObjectName(QStringLiteral("chkNSerie"));
    g->addWidget(chkHabil, fila, 0);
    g->addWidget(chkNSerie, fila++, 1);
    dgrPrecios = new QTableView(this);
    modelo_ = new ModeloPrecios(precios_, this);
    modelo_->preciosBase = blPreciosBase;
    PrepararGridPrecios(dgrPrecios, modelo_, true);
    g->addWidget(dgrPrecios, fila++, 0, 1, 2);
    btnAceptar = BotonDialogo("btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnCancelar = BotonDialogo("btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    btnEliminar = BotonDialogo("btnEliminar", QStringLiteral("Eliminar"), QStringLiteral("Eliminar (Ctrl+D)"));
    btnAdd = BotonDialogo("btnAdd", QStringLiteral("+"), QStringLiteral("Agregar Precio (Ctrl++)"));
    btnSup = BotonDialogo("btnSup", QStringLiteral("-"), QStringLiteral("Eliminar Precio (Ctrl+-)"));
    btnExit = BotonDialogo("btnExit", QStringLiteral("X"));
    auto* botones = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnAdd, btnSup, btnAceptar, btnCancelar, btnEliminar, btnExit}) botones->addWidget(w);
    g->addLayout(botones, fila, 0, 1, 2);
    connect(modelo_, &ModeloPrecios::cambiado, this, [this] { cambiado_ = true; });
    // The cost box is left out: salirCosto compares its text with costoAnterior_ instead. A new
    // presentation needs no watching, as nuevo sets cambiado_ at once.
    for (QLineEdit* e : {txtCodBar, txtCodigo, txtDerivado, txtUnidades, txtPeso})
        connect(e, &QLineEdit::textChanged, this, [this] { if (mostrado_ && !llenando_) cambiado_ = true; });
    // clicked comes from the user and not from setChecked, so llenando_ need not be tested here.
    for (QCheckBox* c : {chkHabil, chkNSerie})
        connect(c, &QCheckBox::clicked, this, [this] { if (mostrado_) cambiado_ = true; });
    precios_.alFallarFormula = [] { MostrarMensaje(QStringLiteral("Error en fórmula."), Estilo::Exclamacion, QString()); };
    const auto cancelar = [this] {
        LimpiarDerivado();
        txtCodBar->setFocus();
    };
    // Aceptar and Eliminar test their button first, so a key can't do what a disabled button
    // forbids. btnEliminar is enabled just while a stored presentation is shown.
    TeclasPrecios({[this] { if (btnAceptar->isEnabled()) Aceptar(); }, cancelar, [this] { if (btnEliminar->isEnabled()) Eliminar(); },
                   [this] { Agregar(); }, [this] { Suprimir(); }, [this] { MenuAcciones(); }},
                  {btnAceptar, btnCancelar, btnEliminar, btnAdd, btnSup, btnExit});
    OpcionesPantalla o;
    o.arrastrarEn800x600 = true;
    o.cualquierBoton = true;
    o.menuVentanas = false;
    PrepararPantalla(this, o);
    if (!PuedeVerCostos()) OcultarCostos(this);
    LimpiarDerivado();
}

frmDerivados::~frmDerivados() = default;

void frmDerivados::Activar()
{
    txtPeso->setVisible(blPesoDeProductos);
    dgrPrecios->setColumnHidden(Col::PrecioBase, !blPreciosBase);
}

// The flags drop before the boxes are written, so the textChanged handlers see mostrado_ false and
// leave cambiado_ alone. Units stay read-only until a presentation is shown or created.
void frmDerivados::LimpiarDerivado()
{
    llenando_ = true;
    nuevo_ = mostrado_ = cambiado_ = false;
    txtCosto->setText(QStringLiteral("0"));
    costoAnterior_ = txtCosto->text();
    for (QLineEdit* e : {txtCodBar, txtCodigo, txtDerivado, txtUnidades}) e->clear();
    txtPeso->setText(QStringLiteral("0"));
    btnEliminar->setEnabled(false);
    idDerivado_ = 0;
    chkHabil->setChecked(false);
    precios_.limpiar();
    precios_.costo = Dinero();
    modelo_->recargar();
    modelo_->LeerTiposCliente();
    txtUnidades->setReadOnly(true);
    chkNSerie->setChecked(false);
    chkNSerie->setVisible(blNumerosDeSerie);
    llenando_ = false;
}

// Starts a new presentation from the text already typed. cambiado_ is set at once, so Aceptar
// validates and saves even if nothing more is typed. After a search by name the typed name stays;
// otherwise the product's name is the starting one.
void frmDerivados::nuevo(QLineEdit* foco, bool nombreProducto)
{
    cambiado_ = nuevo_ = true;
    chkHabil->setChecked(true);
    txtUnidades->setReadOnly(false);
    if (nombreProducto && producto) txtDerivado->setText(producto().nombre);
    foco->setFocus();
}

// Looks up the trimmed text among the presentations of llnIdProducto. A hit fills the form; a miss
// asks whether to create it. Yes keeps the text and moves to the other code box, so an unknown
// barcode leads to txtCodigo; no empties the box.
void frmDerivados::buscar(QLineEdit* caja)
{
    const QString t = caja->text().trimmed();
    if (t.isEmpty()) return;
    caja->setText(t);
    const bool barras = caja == txtCodBar;
    if (auto d = BuscarDerivado(llnIdProducto, barras ? QStringLiteral("CodBar") : QStringLiteral("Codigo"), t)) {
        MostrarDerivado(*d);
        return;
    }
    const QString pregunta = (barras ? QStringLiteral("No existe el código de barras") : QStringLiteral("No existe el código")) + QLatin1Char('\r')
                             + t + QLatin1Char('\r') + QStringLiteral("¿Desea crearlo?");
    if (MostrarMensaje(pregunta, 36, QStringLiteral("Productos")) == Respuesta::Si) nuevo(barras ? txtCodigo : txtCodBar, true);
    else caja->clear();
}

// The search by name has three results: above 0 is the presentation to show, 0 offers to create
// it, and below 0 ends without a question. datos later turns 0 or a negative id into 0.
void frmDerivados::buscarNombre()
{
    // The product goes along after a tilde: "Caja" in product 15 is sent as "Caja~15".
    QString t = txtDerivado->text() + QLatin1Char('~') + QString::number(llnIdProducto);
    int id = -1;
    BuscarDesdeCaja(txtDerivado, 4, id, t);
    idDerivado_ = id;
    if (id > 0) {
        if (auto d = BuscarDerivado(llnIdProducto, QStringLiteral("IdDerivado"), id)) MostrarDerivado(*d);
    } else if (id == 0) {
        if (MostrarMensaje(QStringLiteral("No existe el Derivado") + QLatin1Char('\r') + txtDerivado->text() + QLatin1Char('\r')
                               + QStringLiteral("¿Desea crearlo?"), 36, QStringLiteral("Productos")) == Respuesta::Si)
            nuevo(txtCodBar, false);
    }
}

// Fills the form from a stored presentation, then loads its prices. costoAnterior_ takes the cost
// just worked out, so leaving that box untouched recalculates nothing. Edits count only from here
// on, once mostrado_ is set and llenando_ is lowered.
void frmDerivados::MostrarDerivado(const DatosDerivado& d)
{
    llenando_ = true;
    idDerivado_ = d.IdDerivado;
    txtCodBar->setText(d.CodBar);
    txtCodigo->setText(d.Codigo);
    txtDerivado->setText(d.Derivado);
    txtUnidades->setText(d.Unidades);
    chkHabil->setChecked(d.Habil);
    txtPeso->setText(QString::number(d.Peso, 'g', 12));
    txtUnidades->setReadOnly(false);
    btnEliminar->setEnabled(true);
    chkNSerie->setChecked(d.NSerie);
    // The cost first: the formulas of the prices read it.
    if (producto) {
        const DatosPadre p = producto();
        if (auto c = CostoPresentacion(p.costo, p.unidades, Val(d.Unidades))) txtCosto->setText(c->aTexto(4));
        // A stored weight wins; the product's weight is used just when the stored one is 0.
        if (d.Peso == 0)
            if (auto w = PesoPresentacion(p.peso, p.unidades, Val(d.Unidades))) txtPeso->setText(FormatoNumero(*w, QStringLiteral("#,##0.00")));
    }
    costoAnterior_ = txtCosto->text();
    precios_.costo = Dinero::desdeTexto(txtCosto->text());
    CargarPreciosDerivado(precios_, llnIdProducto, d.IdDerivado);
    modelo_->recargar();
    mostrado_ = true;
    llenando_ = false;
}

// Works out cost and weight again from the product when the units box is left. Read-only units
// mean nothing is shown or being created, so it does nothing then. Only the boxes change here;
// salirCosto passes the cost on to precios_.
void frmDerivados::salirUnidades()
{
    if (!producto || txtUnidades->isReadOnly()) return;
    const DatosPadre p = producto();
    const double u = Val(txtUnidades->text());
    if (auto c = CostoPresentacion(p.costo, p.unidades, u)) txtCosto->setText(c->aTexto(4));
    if (auto w = PesoPresentacion(p.peso, p.unidades, u)) txtPeso->setText(FormatoNumero(*w, QStringLiteral("#,##0.00")));
}

// Passes a cost whose text changed on to the prices and recalculates them. A new presentation with
// no price rows also gets its first one here, even when the cost was left at "0".
void frmDerivados::salirCosto()
{
    if (txtCosto->text() != costoAnterior_) {
        costoAnterior_ = txtCosto->text();
        precios_.costo = Dinero::desdeTexto(txtCosto->text());
        precios_.recalcularCosto();
        modelo_->recargar();
    }
    if (precios_.filas.empty() && nuevo_) {
        precios_.costo = Dinero::desdeTexto(txtCosto->text());
        precios_.agregar();
        modelo_->recargar();
    }
}

// Copies the boxes as they stand. The cost is not part of it: it travels in precios_.
DatosDerivado frmDerivados::datos() const
{
    DatosDerivado d;
    d.IdProducto = llnIdProducto;
    d.IdDerivado = idDerivado_ > 0 ? idDerivado_ : 0;
    d.nuevo = nuevo_;
    d.CodBar = txtCodBar->text();
    d.Codigo = txtCodigo->text();
    d.Derivado = txtDerivado->text();
    d.Unidades = txtUnidades->text();
    d.Peso = Val(txtPeso->text());
    d.Habil = chkHabil->isChecked();
    d.NSerie = chkNSerie->isChecked();
    return d;
}

// Stops if BuscarAntesDeAceptar, which is given the three lookups, returns false. After that an
// unchanged form is simply cleared, while a changed one must first pass validation and be stored;
// a failure in either keeps the form open with its data.
void frmDerivados::Aceptar()
{
    if (!BuscarAntesDeAceptar(nuevo_ || mostrado_,
                              {{txtCodBar, [this] { buscar(txtCodBar); }},
                               {txtCodigo, [this] { buscar(txtCodigo); }},
                               {txtDerivado, [this] { buscarNombre(); }}},
                              nuevo_))
        return;
    if (cambiado_) {
        DatosDerivado d = datos();
        const auto fallo = ValidarDerivado(d, precios_);
        // The boxes are filled from d after validation, so they show the values that would be
        // saved. llenando_ keeps this from counting as an edit.
        llenando_ = true;
        txtCodBar->setText(d.CodBar);
        txtCodigo->setText(d.Codigo);
        txtDerivado->setText(d.Derivado);
        txtUnidades->setText(d.Unidades);
        llenando_ = false;
        if (fallo) {
            MostrarMensaje(fallo->mensaje, fallo->estilo, fallo->titulo);
            if (auto* w = findChild<QWidget*>(fallo->control)) w->setFocus();
            return;
        }
        if (!GuardarMostrandoError([&] { GuardarDerivado(d, precios_); })) return;
    }
    LimpiarDerivado();
    if (txtCodBar->text().isEmpty()) txtCodBar->setFocus();
}

void frmDerivados::Eliminar()
{
    if (!PreguntarYEliminar(QStringLiteral("¿Desea eliminar el derivado") + QLatin1Char('\r') + txtDerivado->text() + QStringLiteral("?"),
                            [this] { EliminarDerivado(llnIdProducto, idDerivado_, txtDerivado->text(), txtCodigo->text()); }))
        return;
    LimpiarDerivado();
    txtCodBar->setFocus();
}

// Prices can be added just while a presentation is shown or being created; in the search state
// they would belong to nothing.
void frmDerivados::Agregar()
{
    if (!nuevo_ && !mostrado_) return;
    AgregarFilaPrecio(precios_, modelo_, dgrPrecios, Dinero::desdeTexto(txtCosto->text()));
    cambiado_ = true;
}

void frmDerivados::Suprimir()
{
    if (!nuevo_ && !mostrado_) return;
    if (!QuitarFilaPrecio(precios_, modelo_, dgrPrecios, QStringLiteral("El Derivado debe tener al menos 1 precio. "))) return;
    cambiado_ = true;
}

// The choice is an index into a list that varies. With Eliminar offered, 2 is Eliminar and 3 is
// Salir; without it, 2 is Salir, which is why cuatro is tested again.
void frmDerivados::MenuAcciones()
{
    const bool cuatro = btnEliminar->isEnabled();
    QVariantList t{QStringLiteral("Aceptar"), QStringLiteral("Cancelar")};
    if (cuatro) t << QStringLiteral("Eliminar");
    t << QStringLiteral("Salir");
    const int o = ElegirOpcion(this, t);
    if (o == 0) Aceptar();
    else if (o == 1) btnCancelar->click();
    else if (o == 2 && cuatro) Eliminar();
    else if (o >= 2) close();
}

// In the search state, Enter in a code or name box runs its lookup; otherwise it moves to the next
// field. Returning true keeps Enter from the box and the dialog. Moving on also sends FocusOut, so
// the exit method runs twice; the second time the cost text is unchanged and nothing is
// recalculated.
bool frmDerivados::eventFilter(QObject* o, QEvent* e)
{
    auto* caja = qobject_cast<QLineEdit*>(o);
    if (caja && e->type() == QEvent::FocusOut) {
        if (caja == txtUnidades) salirUnidades();
        if (caja == txtCosto) salirCosto();
    }
    if (caja && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return QDialog::eventFilter(o, e);
        const bool busqueda = !nuevo_ && !mostrado_;
        if (busqueda && (caja == txtCodBar || caja == txtCodigo)) buscar(caja);
        else if (busqueda && caja == txtDerivado) buscarNombre();
        else {
            // Enter moves on: what leaving the box does happens now.
            if (caja == txtUnidades) salirUnidades();
            if (caja == txtCosto) salirCosto();
            focusNextChild();
        }
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace zelbo::catalogo
