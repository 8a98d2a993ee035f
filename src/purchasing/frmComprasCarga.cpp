// Loads of the purchase screen (an order, a pending shipment, a stored purchase), its printing
// and the price update of the bought items.

#include "purchasing/frmCompras.h"

#include "catalog/frmPrecios.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "purchasing/CargaCompra.h"
#include "purchasing/DocumentoPlantilla.h"
#include "purchasing/OrdenCompra.h"
#include "purchasing/frmListaOCompra.h"
#include "search/frmLista.h"
#include "shell/frmMnu.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/RegistroFormularios.h"
#include "ui/frmMenu.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <cmath>

namespace zelbo::compras {

// Expects the constructor to have created the other controls already, since the tag table, the row
// added to the layout and the connections all read their pointers. The order inside matters too:
// txtUsuario is filled and the tags are set, then documento_ is created, and only then can the
// first layout be read through it.
void frmCompras::prepararCarga()
{
    chkQuib = new QCheckBox(this);
    chkQuib->setObjectName(QStringLiteral("chkQuib"));
    btnPrint = new QPushButton(QStringLiteral("Imprimir"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setFocusPolicy(Qt::NoFocus);
    btnModificar = new QPushButton(QStringLiteral("Modificar Precios"), this);
    btnModificar->setObjectName(QStringLiteral("btnModificar"));
    btnModificar->setFocusPolicy(Qt::NoFocus);
    // Stays hidden: it holds the name of the current user so that the "Usuario" tag below can
    // offer it to the printed layout.
    txtUsuario = new QLineEdit(this);
    txtUsuario->setObjectName(QStringLiteral("txtUsuario"));
    txtUsuario->hide();
    txtUsuario->setText(ValorSql(QStringLiteral("SELECT Nombre FROM Usuarios WHERE IdUsuario = ?"), {sgIdUsuario}).toString());
    auto* fila = new QHBoxLayout;
    fila->addWidget(chkQuib);
    fila->addWidget(btnPrint);
    fila->addStretch();
    fila->addWidget(btnModificar);
    // The row joins the form only when its layout is a box layout; with another kind, or none, the
    // cast gives null and the controls stay unplaced children of the form.
    if (auto* raiz = qobject_cast<QBoxLayout*>(layout())) raiz->addLayout(fila);
    btnModificar->setVisible(Permitido(Mnu().Entrada(QStringLiteral("sbmCtPs"))));

    // The fields a purchase layout document takes from this screen.
    const std::pair<QWidget*, const char*> tags[] = {
        {txtProveedor, "1,3,Proveedor,0"},
        {dcbDocRg, "1,3,Documento,0"},
        {txtDocRg, "1,3,NDoc"},
        {dtpFecha, "1,3,Fecha,0;1,34,dd/mm/yy,0"},
        {dcbIngreso, "1,3,Destino,0"},
        {dtpFechaI, "1,3,FechaIn,0;1,34,dd/mm/yy,0"},
        {dtpFechaPago, "1,3,FechaP,0;1,34,dd/mm/yy FP,0"},
        {txtNotasG, "1,3,NotasVenta,0"},
        {txtSubTotal, "1,3,SubTotal,0;1,35,SMSubTotal,0"},
        {txtDesc, "1,3,Descuento,0;1,35,SMDescuento,0"},
        {txtTC, "1,3,Gastos,0;1,35,SMGastos,0"},
        {txtTotal, "1,3,Total,0;1,35,SMTotal,0"},
        {txtTLetras, "1,3,TotalenLetras,0"},
        {txtUsuario, "1,3,Usuario,0"},
        {mshCompra, "2,11,Cantidad,0;2,11,Descripción,1;2,11,PrecioU,2;2,115,SMPrecioU,2;2,11,Monto,3;2,115,SMMonto,3"},
    };
    // The tags are decoded as UTF-8 because a field name such as "Descripción" has an accent that
    // a Latin-1 reading would break.
    for (const auto& [w, tag] : tags) FijarTag(w, QString::fromUtf8(tag));

    documento_ = std::make_unique<DocumentoPlantilla>(this, chkQuib);
    // The layout's name follows the chosen document type: with "Factura" selected it reads
    // "Compras\Factura". It runs once here and again at each change of dcbDocRg, including the
    // change that cargarCompra makes, so the print matches the document shown.
    auto leerDocumento = [this] { documento_->Leer(QStringLiteral("Compras\\") + dcbDocRg->currentText(), false, plantilla::DocumentoInicial::Compra); };
    leerDocumento();
    connect(dcbDocRg, &QComboBox::currentIndexChanged, this, leerDocumento);
    connect(btnPrint, &QPushButton::clicked, this, [this] { ImprimirCompra(); });
    connect(btnModificar, &QPushButton::clicked, this, [this] { btnModificar_Click(); });
    connect(btnCargar, &QPushButton::clicked, this, [this] { btnCargar_Click(); });
    connect(txtDocRg, &QLineEdit::editingFinished, this, [this] { txtDocRg_Validate(); });
    // The item list shows the destination's stock: a new destination asks it to query again.
    connect(dcbIngreso, &QComboBox::currentIndexChanged, this, [] { frmLista::instancia().byUltima = 0; });
}

void frmCompras::ImprimirCompra() { documento_->Imprimir(1); }

void frmCompras::btnModificar_Click()
{
    // Asked again at the click, because the button's visibility was settled just once, when the
    // screen was built.
    if (!Permitido(Mnu().Entrada(QStringLiteral("sbmCtPs")))) return;
    // Created on the first use and kept for later clicks, so the properties below are set again
    // each time before the products are loaded.
    if (!fPrecios) fPrecios = std::make_unique<catalogo::frmPrecios>(this);
    fPrecios->NombreControl = QStringLiteral("mshCompra");
    fPrecios->Formulario = this;
    fPrecios->colIdProducto = col::IdProducto;
    fPrecios->colIdDerivado = col::IdDerivado;
    fPrecios->colCosto = col::Costo;
    fPrecios->colIdTipo = -1;
    fPrecios->CargarProductos();
    fPrecios->lblPrecios_Click(2);
    // The dialog opens only if CargarProd is set once the products have been loaded.
    if (fPrecios->CargarProd) MostrarModal(*fPrecios);
}

// --- Choosing what to load ---------------------------------------------------------------------

void frmCompras::btnCargar_Click()
{
    // CargarSeleccion picks its loader from these three flags, so an earlier choice must be wiped
    // before one of them is raised.
    blCargarEnvio = blCargarOrden = blCargarCompra = false;
    const int opcion = ElegirOpcion(this, {QStringLiteral("Envio"), QStringLiteral("Orden de Compra"), QStringLiteral("Compra"),
                                           QStringLiteral("Cancelar")});
    // Index 3 (Cancelar) and a negative answer leave before LimpiarPantalla, so the purchase being
    // entered stays on the screen.
    if (opcion < 0 || opcion > 2) return;
    LimpiarPantalla();
    if (opcion == 0) {
        blCargarEnvio = true;
        const int id = ElegirEnvio();
        if (id < 0) {
            blCargarEnvio = false;
            return;
        }
        CargarSeleccion(id);
        return;
    }
    frmListaOCompra lista(this);
    if (opcion == 2) {
        lista.pblCompra = true;
        lista.pblEstadoCompra = true;
        lista.Form_Load();
    }
    (opcion == 1 ? blCargarOrden : blCargarCompra) = true;
    MostrarModal(lista);
    if (lista.Cancelo) {
        blCargarOrden = blCargarCompra = false;
        return;
    }
    // cargarOrden brings the lines and the discount but no supplier, so that comes from the chosen
    // row of the list. A stored purchase sets its own in cargarCompra.
    if (opcion == 1) {
        llnIdProveedor = lista.Valor(QStringLiteral("IdProveedor")).toInt();
        txtProveedor->setText(lista.Valor(QStringLiteral("Proveedor")).toString());
    }
    CargarSeleccion(lista.IdElegido());
}

// Runs the loader for the raised flag, testing the order first, then the shipment, then the
// purchase; an id below 1 loads nothing. A database error is shown here and goes no further, but
// the load is not undone: lines added before it remain in the grid.
void frmCompras::CargarSeleccion(int Id)
{
    chkIngreso->setChecked(false);
    // In Qt setChecked does not emit clicked, so the handler is called by hand to bring the screen
    // in line with the box.
    chkIngreso_Click();
    if (Id < 1) return;
    try {
        if (blCargarOrden) cargarOrden(Id);
        else if (!blCargarEnvio) {
            if (blCargarCompra) cargarCompra(Id);
        } else cargarEnvio(Id);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
}

// The loaders compare this count before and after adding an item, as AgregarProducto and
// AgregarDerivado return nothing to tell whether the line was accepted.
int frmCompras::lineasUsadas() const
{
    int n = 0;
    for (int f = 0; f < m()->rowCount(); ++f) n += m()->usada(f) ? 1 : 0;
    return n;
}

// Each item enters through the same add methods as the rest of the screen, with quantity 0, and
// the order's own quantity and price are then written over the new row. A line of 4 at 12.50 gets
// the amount 50.00.
void frmCompras::cargarOrden(int id)
{
    Dinero descuento;
    const QVector<LineaOrdenGuardada> lineas = LeerLineasOrden(id, &descuento);
    m()->limpiar(1);
    for (const LineaOrdenGuardada& l : lineas) {
        const int antes = lineasUsadas();
        // Moves the current cell to the last row before each add, so it is not left on a line
        // already loaded.
        mshCompra->setCurrentIndex(m()->index(m()->rowCount() - 1, col::Descripcion));
        if (l.idDerivado == 0) AgregarProducto(l.idProducto, 0);
        else AgregarDerivado(l.idDerivado, 0);
        // Going on would be wrong here: inFila may still point to another row, and the writes
        // below would overwrite it.
        if (lineasUsadas() == antes) continue; // refused, with its message
        m()->ponerCelda(inFila, col::Cantidad, TextoCantidad(l.cantidad));
        m()->ponerCelda(inFila, col::Costo, TextoMonto(l.precio));
        m()->ponerCelda(inFila, col::Importe, TextoMonto(l.precio.aDouble() * l.cantidad));
        CalcularTotalesCompra();
    }
    // The discount comes after the items, and a zero discount or an order without lines adds none.
    if (!lineas.isEmpty() && !descuento.esCero()) AgregarDescuento(descuento);
    CalcularTotalesCompra();
}

// Unlike an order, a piece supplies just its quantity here: the amount uses the cost that the add
// left in the row, so a cost of 3.20 and 10 pieces give 32.00. Warnings from the breakdown are
// shown first and do not stop the load.
void frmCompras::cargarEnvio(int id)
{
    QStringList avisos;
    const QVector<PiezaEnvio> piezas = DesglosarEnvio(id, &avisos);
    for (const QString& a : avisos) MostrarMensaje(a, Estilo::Exclamacion, QStringLiteral("Compras"));
    m()->limpiar(1);
    // Set only when there are pieces; an empty shipment leaves the previous value.
    if (!piezas.isEmpty()) lnIdMovPV = id;
    for (const PiezaEnvio& p : piezas) {
        const int antes = lineasUsadas();
        mshCompra->setCurrentIndex(m()->index(m()->rowCount() - 1, col::Descripcion));
        if (p.idDerivado == 0) AgregarProducto(p.idProducto, 0);
        else AgregarDerivado(p.idDerivado, 0);
        if (lineasUsadas() == antes) continue;
        m()->ponerCelda(inFila, col::Cantidad, TextoCantidad(p.cantidad));
        m()->ponerCelda(inFila, col::Importe, TextoMonto(m()->numero(inFila, col::Costo) * p.cantidad));
        CalcularTotalesCompra();
    }
    CalcularTotalesCompra();
}

// Fills the header, then the payments, then the lines, and finally locks the screen. A purchase
// that cannot be read returns before any control is touched and leaves the screen unlocked.
void frmCompras::cargarCompra(int id)
{
    CompraGuardada c;
    if (!LeerCompraGuardada(id, c)) {
        MostrarMensaje(QStringLiteral("La compra no tiene líneas que mostrar."), Estilo::Informacion, QStringLiteral("Compra"));
        return;
    }
    llnIdProveedor = c.idProveedor;
    txtProveedor->setText(c.proveedor);
    txtDocRg->setText(QString::number(c.nDoc));
    // findData gives -1 when the stored type is not in the list, and the current selection is then
    // kept.
    const int doc = dcbDocRg->findData(c.idDocRg);
    if (doc >= 0) dcbDocRg->setCurrentIndex(doc);
    dtpFecha->setDate(c.fecha);
    if (!c.notas.isNull()) txtNotasG->setText(c.notas.toString());
    if (!txtNotasG->text().isEmpty()) txtNotasG->show();
    // Written before the payments, which are each added with tc(). A purchase stored without a
    // rate shows 1.
    if (blDolares) txtTC->setText(c.tc.isNull() ? QStringLiteral("1") : TextoCantidad(c.tc.toDouble()));

    pagos = PagosCompra();
    if (c.credito) pagos.AgregarPago(PagoCredito, {c.fechaV.isValid() ? QVariant(c.fechaV) : QVariant()}, tc());
    if (c.ingreso) {
        chkIngreso->setChecked(true);
        chkIngreso_Click();
        dtpFechaI->setDate(c.fechaIngreso);
        const int i = dcbIngreso->findData(c.idPVenta);
        if (i >= 0) dcbIngreso->setCurrentIndex(i);
    }
    // value(i) gives a default currency if that list is shorter than the cheques, where an index
    // would run past its end.
    for (int i = 0; i < c.cheques.size(); ++i) pagos.AgregarPago(PagoCheque, c.cheques[i], tc(), c.monedaCheques.value(i));
    for (const QVariantList& e : c.efectivo) pagos.AgregarPago(PagoEfectivo, e, tc());
    for (const QVariantList& n : c.notasCredito) pagos.AgregarPago(PagoNotaCredito, n, tc());
    mostrarPagos();

    m()->limpiar(1);
    for (const CompraGuardada::Linea& l : c.lineas) {
        const bool porUnidades = blUnidades && l.idDerivado == 0;
        // Both values are divisors below, so a zero must be skipped here. Combos are exempt
        // because their branch does not divide.
        if (!l.combo && (l.cantidad == 0 || (porUnidades && l.uBase == 0))) {
            MostrarMensaje(QStringLiteral("Una línea de la compra no tiene cantidad y no se muestra."), Estilo::Exclamacion,
                           QStringLiteral("Compra"));
            continue;
        }
        const int antes = lineasUsadas();
        mshCompra->setCurrentIndex(m()->index(m()->rowCount() - 1, col::Descripcion));
        if (l.combo) {
            // The combo's own line takes a whole quantity, rounded to the nearest (2.6 becomes 3),
            // while AgregarCombo receives the stored quantity unrounded.
            AgregarProducto(l.idProducto, double(std::llround(l.cantidad)));
            if (lineasUsadas() == antes) continue;
            lnIdProducto = l.idProducto;
            AgregarCombo(1, l.cantidad);
            CalcularTotalesCompra();
            continue;
        }
        if (l.idDerivado == 0) AgregarProducto(l.idProducto, 0);
        else AgregarDerivado(l.idDerivado, 0);
        if (lineasUsadas() == antes) continue;
        // With blUnidades on, a plain product's stored quantity is turned back into packs of uBase
        // units. For 24 units, uBase 12 and amount 60.00, the row shows 60 × 12 / 24 = 30.00 as
        // cost and 24 / 12 = 2 as quantity.
        const double cantidad = porUnidades ? l.cantidad / l.uBase : l.cantidad;
        const double costo = porUnidades ? l.monto.aDouble() * l.uBase / l.cantidad : l.monto.aDouble() / l.cantidad;
        m()->ponerCelda(inFila, col::Cantidad, TextoCantidad(cantidad));
        // The cost is a rounded quotient: 3 pieces for 10.00 show 3.33 with two decimals, and
        // multiplying back would give 9.99.
        m()->ponerCelda(inFila, col::Costo,
                        l.idDerivado == 0 ? FormatoNumero(costo, stFormatoPrecio.isEmpty() ? QStringLiteral("0.00") : stFormatoPrecio)
                                          : TextoMonto(costo));
        // The stored amount: a reprint adds up to the stored total.
        m()->ponerCelda(inFila, col::Importe, TextoMonto(l.monto));
        CalcularTotalesCompra();
    }
    if (!c.descuento.esCero()) txtDesc->setText(TextoMonto(c.descuento));
    CalcularTotalesCompra();
    // Set after a completed load, this keeps txtDocRg_Validate from asking about the number of the
    // purchase already on the screen.
    blCompraCargada = true;
    BloquearCampos(true);
    btnAceptar->setEnabled(false);
}

// Does nothing without a supplier, with the box disabled or hidden, or with a stored purchase
// already loaded. If several purchases share type, supplier and number, the one with the lowest
// IdCompra is offered.
void frmCompras::txtDocRg_Validate()
{
    if (llnIdProveedor == 0 || !txtDocRg->isEnabled() || !txtDocRg->isVisible() || blCompraCargada) return;
    const QVariant id = ValorSql(QStringLiteral("SELECT IdCompra FROM Compras WHERE IdDocRg = ? AND IdProveedor = ? AND NDoc = ? "
                                                "ORDER BY IdCompra"),
                                 {dcbDocRg->currentData().toInt(), llnIdProveedor, qint64(Val(txtDocRg->text()))});
    if (!id.isValid()) return;
    if (MostrarMensaje(QStringLiteral("El número del documento\rde compra ya existe\rPara este proveedor. ¿Desea Cargarlo?"),
                       Estilo::SiNo, QStringLiteral("Compra"))
        != Respuesta::Si)
        return;
    // The order and shipment flags must be down, since CargarSeleccion tests them before
    // blCargarCompra. The id was read before LimpiarPantalla, so clearing the controls cannot
    // affect it.
    blCargarEnvio = false;
    blCargarOrden = false;
    blCargarCompra = true;
    LimpiarPantalla();
    CargarSeleccion(id.toInt());
}

} // namespace zelbo::compras
