/*
 * Records a production transfer: goods leave the stock of an origin, line by line, and make up one
 * finished product for a destination. A key in the product field leads to Producto or Derivado,
 * which take a row from filaNueva, fill it and call CalcularLinea, which ends in CalcularTotal.
 * inFila carries the row between these steps, so it must be set before CalcularLinea runs.
 * btnAceptar_Click checks, saves and locks the document, and btnNuevo_Click opens an empty one.
 * Whether btnAceptar is enabled tells the other methods if the document is still open.
 */
#include "stock/frmProduccion.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Dinero.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "search/frmLista.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/EntradasDialogo.h"
#include "ui/ListasCatalogo.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <cmath>

namespace zelbo {

using namespace produccion;

// The shared line keys address the transfer grid's columns.
static_assert(int(col::Cantidad) == int(traspasos::col::Cantidad) &&
              int(col::Descripcion) == int(traspasos::col::Descripcion) &&
              int(col::IdProducto) == int(traspasos::col::IdProducto));
using traspasos::Impresion;
using traspasos::ImprimirOElegir;
using traspasos::LeerImpresion;
using traspasos::LlenarLista;
using traspasos::ListarPresentaciones;
using traspasos::MostrarPresentaciones;
using traspasos::MostrarSobreCelda;
using traspasos::SqlPuntos;
using traspasos::TextoExistenciaLote;

namespace {

// Serves as the screen's title, as the subkey of its saved settings and as the prefix of each
// document's print settings, so changing it loses track of the saved values.
const QString kSubclave = QStringLiteral("Producción");
const QString kProductos = QStringLiteral("Productos");
enum Clase { EdicionCantidad = 1 };

bool esEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

} // namespace

frmProduccion::frmProduccion(QWidget* padre)
    : PantallaMovimiento(QStringLiteral("frmProduccion"), kSubclave, EsquemaProduccion(blLotes), col::Descripcion,
                         "2,11,Cantidad,0;2,11,Descripción,1;2,11,PrecioU,2;2,115,SMPrecioU,2;2,11,Monto,3;"
                         "2,115,SMMonto,3;2,11,Lote,5;2,11,FechaV,6",
                         padre)
{
    resize(760, 540);
    // The total is not shown on this screen, although CalcularTotal keeps filling the field.
    txtTotal->hide();
    txtProdFinal = Control<QLineEdit>(this, "txtProdFinal", "1,3,ProductoG,0");
    txtCantTotal = Control<QLineEdit>(this, "txtCantTotal", "1,3,CantidadG,0");
    chkQuib = Control<QCheckBox>(this, "chkQuib");
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnNuevo = Boton(this, "btnNuevo", QStringLiteral("Nuevo"), QStringLiteral("Nuevo (Ctrl+N)"));
    btnPrint = Boton(this, "btnPrint", QStringLiteral("Imprimir"));

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(FilaTitulo());
    QGridLayout* arriba = Encabezado();
    arriba->addWidget(lblProd, 3, 0);
    arriba->addWidget(btnProd, 3, 1);
    arriba->addWidget(txtProducto, 3, 2, 1, 2);
    raiz->addLayout(arriba);
    raiz->addWidget(lblDetalle);
    raiz->addWidget(mshMovPVenta, 1);
    auto* abajo = new QGridLayout;
    abajo->addWidget(new QLabel(QStringLiteral("Producto generado (rex madre):"), this), 0, 0);
    abajo->addWidget(txtProdFinal, 0, 1);
    abajo->addWidget(txtCantTotal, 0, 2);
    abajo->addWidget(chkQuib, 1, 0);
    abajo->addWidget(btnPrint, 1, 1);
    abajo->addWidget(btnAceptar, 1, 2);
    abajo->addWidget(btnNuevo, 1, 3);
    raiz->addLayout(abajo);

    // Saving disables btnAceptar, and through this test the grid is closed to edits as well.
    mshMovPVenta->permitido = [this] { return btnAceptar->isEnabled(); };
    mshMovPVenta->alTecla = [this](QKeyEvent* e) { return teclaGrid(e); };
    m()->alEditar = [this](int f, int c, const QString& t, int clase) {
        blEditando = false;
        inFila = f;
        if (clase == EdicionCantidad) {
            bool ok = false;
            const qint64 v = t.trimmed().toLongLong(&ok);
            // Only whole numbers from 1 to 9999999 are taken. "0" is out of range and "2.5" does
            // not convert, so both leave the old quantity and amount in place.
            if (ok && v >= 1 && v <= 9999999) {
                m()->ponerCelda(f, col::Cantidad, QString::number(v));
                CalcularLinea();
            }
        } else {
            m()->ponerCelda(f, c, t);
        }
    };
    mshDerivados->alElegir = [this](int fila) {
        blEditando = false;
        mshMovPVenta->setFocus();
        // A negative row means that nothing was chosen. Otherwise the derivative belongs to the
        // product of the grid's current row, and its id is in the first column of the list.
        if (fila >= 0)
            Derivado(int(m()->numero(mshMovPVenta->currentIndex().row(), col::IdProducto)), int(Val(mshDerivados->valor(fila, 0))));
    };
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnNuevo, &QPushButton::clicked, this, [this] { btnNuevo_Click(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrint_Click(); });
    connect(btnProd, &QPushButton::clicked, this, [this] {
        lblProd->setText(lblProd->text() == QStringLiteral("Código") ? QStringLiteral("Producto") : QStringLiteral("Código"));
        txtProducto->clear();
        txtProducto->setFocus();
    });
    connect(dcbDocRg, &QComboBox::currentIndexChanged, this, [this] { dcbDocRg_Click(); });
    connect(dcbOrigen, &QComboBox::currentIndexChanged, this, [] { frmLista::instancia().byUltima = 0; });
    connect(dcbDestino, &QComboBox::currentIndexChanged, this, [this] {
        frmLista::instancia().byUltima = 0;
        // Choosing another destination rewrites the reason, replacing whatever was typed there.
        txtMotivo->setText(QStringLiteral("Traspaso (Producción) a ") + dcbDestino->currentText());
    });
    // Once chosen, the finished product is forgotten by the first change of its text.
    connect(txtProdFinal, &QLineEdit::textEdited, this, [this] {
        // textEdited comes from typing and not from setText, so the filling and clearing done by
        // code do not pass through here.
        if (!blProductoFinal) return;
        lnIdProductoFinal = 0;
        blProductoFinal = false;
    });

    llenarTeclas();
    Preparar();
    elegirArchivo = [this] { return ElegirArchivoPlantilla(this); };

    // Has to run before the print template is set below, because dcbDocRg_Click replaces the whole
    // of impresion.
    CargarDocumentos();
    SeguirCatalogo(dcbDocRg, {QStringLiteral("DocumentosRg")}, [this] { CargarDocumentos(); });
    CargarOrigenes();
    SeguirCatalogo(dcbOrigen, {QStringLiteral("PVentas")}, [this] { CargarOrigenes(); });
    const QString modo = LeerRegistro(QStringLiteral("Select"), 3, kSubclave);
    // Any stored value other than "Código", a missing one included, starts the screen searching by
    // name.
    lblProd->setText(modo == QStringLiteral("Código") ? modo : QStringLiteral("Producto"));
    // The screen's own "Quib" (a value nothing writes) replaces the document's; the tick stays.
    impresion.archivo = LeerRegistro(QStringLiteral("Quib"), 3, kSubclave);
    chkQuib->setText(impresion.archivo.isEmpty() ? QString() : QFileInfo(impresion.archivo).fileName());
    PonerNombreEmpresa();
    // Comes last because it needs the document already chosen to propose a number. It also loads
    // the destinations, which nothing above has done.
    LimpiarProduccion();
}

ModeloLineas* frmProduccion::m() const { return mshMovPVenta->modelo(); }
int frmProduccion::idOrigen() const { return dcbOrigen->currentData().toInt(); }

void frmProduccion::CargarDocumentos()
{
    LlenarLista(dcbDocRg, QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD = 3 ORDER BY IdDocRg"),
                LeerRegistro(QStringLiteral("DocumentoRg"), 3, kSubclave));
    // Called outright, so that the number and the print settings match the reloaded list whether
    // or not filling it signalled a change.
    dcbDocRg_Click();
}

void frmProduccion::CargarOrigenes() { LlenarLista(dcbOrigen, SqlPuntos(), LeerRegistro(QStringLiteral("Origen"), 3, kSubclave)); }
void frmProduccion::CargarDestinos() { LlenarLista(dcbDestino, SqlPuntos(), LeerRegistro(QStringLiteral("Destino"), 3, kSubclave)); }

void frmProduccion::dcbDocRg_Click()
{
    ProponerNumero(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {dcbDocRg->currentData().toInt()}).toLongLong());
    // Print settings are kept per document, under the screen's name, a backslash and the
    // document's name. btnPrint_Click must build the same key.
    impresion = LeerImpresion(kSubclave + QLatin1Char('\\') + dcbDocRg->currentText(), chkQuib);
}

// Brings the screen back to an empty, open document. It undoes both locks: the one filaNueva puts
// on the origin and the one a successful save puts on the rest.
void frmProduccion::LimpiarProduccion()
{
    blEditando = false;
    blProductoFinal = false;
    // An open editor is closed before the rows are reset, since it belongs to a cell that is about
    // to go.
    if (mshMovPVenta->Editando()) mshMovPVenta->closePersistentEditor(mshMovPVenta->currentIndex());
    for (QLineEdit* t : {txtProducto, txtMotivo, txtTotal, txtTLetras, txtProdFinal}) t->clear();
    txtCantTotal->setText(QStringLiteral("0"));
    dtpFecha->setDate(QDate::currentDate());
    m()->limpiar(1);
    mshMovPVenta->setCurrentIndex(m()->index(0, 0));
    lnIdProductoFinal = 0;
    dcbOrigen->setEnabled(true);
    dtpFecha->setReadOnly(false);
    dcbDocRg->setEnabled(true);
    dcbDestino->setEnabled(true);
    txtDocRg->setEnabled(true);
    txtProducto->setReadOnly(false);
    btnAceptar->setEnabled(true);
    // The selected document does not change here, so dcbDocRg_Click is not triggered and the
    // number has to be read from the table again.
    ProponerNumero(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {dcbDocRg->currentData().toInt()}).toLongLong());
    lblDetalle->setText(blLotes ? QStringLiteral("Cantidad") + QString(35, ' ') + QStringLiteral("Producto") + QString(43, ' ')
                                      + QStringLiteral("Lote") + QString(9, ' ') + QStringLiteral("Fecha V.")
                                : QStringLiteral("Cantidad") + QString(35, ' ') + QStringLiteral("Producto") + QString(34, ' '));
    CargarDestinos();
    // Follows CargarDestinos because the reason names the destination selected there.
    txtMotivo->setText(QStringLiteral("Traspaso (Producción) a ") + dcbDestino->currentText());
}

void frmProduccion::btnNuevo_Click()
{
    LimpiarProduccion();
    txtProducto->setFocus();
}

void frmProduccion::MenuAcciones()
{
    switch (ElegirOpcion(this, {QStringLiteral("Aceptar"), QStringLiteral("Cancelar"), QStringLiteral("Imprimir"), QStringLiteral("Salir")})) {
    case 0: btnAceptar_Click(); break;
    case 1: btnNuevo_Click(); break;
    case 2: btnPrint_Click(); break;
    case 3: close(); break;
    default: break;
    }
}

// Checks the document, collects it from the screen, saves it and then locks the screen. Nothing is
// locked until the save has succeeded, so after a refusal or a database error the user can correct
// the data and try again.
void frmProduccion::btnAceptar_Click()
{
    // F10 and the menu can get here with the button disabled, so that is tested too. An empty
    // first line counts as a document without lines.
    if (!btnAceptar->isEnabled() || m()->celda(0, col::Descripcion).isEmpty()) return;
    // A quantity still being typed has to reach the model before the lines are read.
    mshMovPVenta->confirmarEdicion();
    txtMotivo->setText(txtMotivo->text().trimmed());
    const traspasos::Revision r = RevisarProduccion(txtMotivo->text(), lnIdProductoFinal, dcbDestino->currentText(),
                                                    dcbDocRg->currentData().toInt(), NumeroTecleado::DeTexto(txtDocRg->text()));
    if (r.resultado == traspasos::Revision::Rechazo) {
        MostrarMensaje(r.texto, r.estilo, r.titulo);
        if (r.focoMotivo) txtMotivo->setFocus();
        else if (r.texto == QStringLiteral("REX MADRE?")) txtProdFinal->setFocus();
        else dcbDestino->setFocus();
        return;
    }
    // Only an explicit No stops the save here.
    if (r.resultado == traspasos::Revision::Pregunta && MostrarMensaje(r.texto, r.estilo, r.titulo) == Respuesta::No) return;
    DatosProduccion d;
    d.idOrigen = idOrigen();
    d.origen = dcbOrigen->currentText();
    d.idDestino = dcbDestino->currentData().toInt();
    d.destino = dcbDestino->currentText();
    d.idDocRg = dcbDocRg->currentData().toInt();
    d.nDoc = NumeroTecleado::DeTexto(txtDocRg->text());
    d.numeroPropuesto = NumeroPropuesto();
    d.fecha = dtpFecha->date();
    d.motivo = txtMotivo->text();
    d.idProductoFinal = lnIdProductoFinal;
    // Taken from what the field shows and not worked out again from the lines.
    d.generada = Val(txtCantTotal->text());
    d.lineas = m()->lineas();
    ResultadoProduccion guardada;
    try {
        guardada = GuardarProduccion(d);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    // The number stored may differ from the one on screen, so both are handed over.
    MostrarNumeroGuardado(d.nDoc.Leido().value_or(0), guardada.nDoc);
    MostrarMensaje(QStringLiteral("Traspaso realizado con éxito."), Estilo::Informacion, QStringLiteral("Punto de Venta"));
    dtpFecha->setReadOnly(true);
    txtProducto->setReadOnly(true);
    dcbDocRg->setEnabled(false);
    txtDocRg->setEnabled(false);
    // This also closes the grid and the product search, which test the button. The origin needs no
    // lock here, as the first line already set it.
    btnAceptar->setEnabled(false);
}

// --- Lines -----------------------------------------------------------------------------------

int frmProduccion::filaNueva()
{
    inFila = mshMovPVenta->FilaDestino();
    // Lines are looked up in the stock of one origin, so it cannot change once there is a line.
    // borrarLinea and LimpiarProduccion release it.
    dcbOrigen->setEnabled(false);
    return inFila;
}

// Adds a product from the origin's stock, with a separate line of quantity 1 for each lot that has
// some. A lot with less than one whole unit may be replaced by a derivative small enough to be
// taken from it.
void frmProduccion::Producto(int IdProducto)
{
    struct Fila {
        int idLote;
        QString producto, descripcion, ubicacion, lote;
        QVariant costo, fechaV;
        double uBase, existencia;
    };
    QVector<Fila> filas;
    {
        // Lots without an expiry date come first, then those that expire soonest, then the lowest
        // lot id. The block ends the query before the loop below runs others and adds lines.
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdLote, Producto, Descripcion, Ubicacion, Lote, Costo, FechaV, UBase, Existencia "
                                                 "FROM VWExistenciaPVenta WHERE IdPVenta = ? AND IdProducto = ? AND IdDerivadoDet = 0 "
                                                 "AND Existencia > 0 ORDER BY CASE WHEN FechaV IS NULL THEN 0 ELSE 1 END, FechaV, IdLote"),
                                  {idOrigen(), IdProducto});
        while (q.next())
            filas.append(Fila{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                              q.value(5), q.value(6), q.value(7).toDouble(), q.value(8).toDouble()});
    }
    if (filas.isEmpty()) {
        MostrarMensaje(QStringLiteral("Producto no registrado o sin existencia."), Estilo::Informacion, kProductos);
        return;
    }
    // Converts stock in base units into units of the product: 25 with a uBase of 10 is 2.5. A
    // uBase of 0 takes the stock as it is.
    auto enteras = [](const Fila& f) { return f.uBase > 0 ? f.existencia / f.uBase : f.existencia; };
    // Only the first lot decides. The small addition makes up for rounding in the division:
    // 0.9999999 becomes 1.0000004 and counts as 1, while 0.5 is still refused.
    if (std::trunc(enteras(filas[0]) + 0.0000005) <= 0) {
        MostrarMensaje(QStringLiteral("No hay existencia del Producto Base\rsolo existencia de Derivados."), Estilo::Informacion, kProductos);
        return;
    }
    for (const Fila& f : filas) {
        if (enteras(f) < 1) {
            // The largest size comes first, so the biggest derivative that fits is used: with 6 in
            // stock, a size of 12 gives 0.5 and is passed over, and a size of 4 gives 1.5 and is
            // taken.
            QSqlQuery d = EjecutarSql(QStringLiteral("SELECT IdDerivado, Cantidad FROM Derivados WHERE IdProducto = ? ORDER BY Cantidad DESC, IdDerivado"),
                                      {IdProducto});
            bool hecho = false;
            while (!hecho && d.next()) {
                const double tam = d.value(1).toDouble();
                if (tam > 0 && f.existencia / tam >= 1) {
                    Derivado(IdProducto, d.value(0).toInt());
                    hecho = true;
                }
            }
            // The derivative's line ends the method, and the lots after this one get no line.
            if (hecho) return;
        }
        const int fila = filaNueva();
        auto poner = [&](int c, const QString& t) { m()->ponerCelda(fila, c, t); };
        poner(col::Cantidad, QStringLiteral("1"));
        poner(col::Descripcion, f.producto);
        poner(col::Costo, TextoMonto(Dinero::desdeVariant(f.costo)));
        poner(col::IdProducto, QString::number(IdProducto));
        // Lot id 1 stands for no lot, so its name is left out; the id itself is still stored
        // below.
        poner(col::Lote, f.idLote > 1 ? f.lote : QString());
        const QDate fv = LeerFecha(f.fechaV);
        poner(col::FechaV, fv.isValid() ? TextoFecha(fv) : QString());
        poner(col::Unidades, TextoValor(f.uBase));
        poner(col::Ubicacion, f.ubicacion);
        poner(col::DescLarga, f.descripcion);
        poner(col::IdLote, QString::number(f.idLote));
        // A blank here tells a line of the product itself from a line of one of its derivatives.
        poner(col::IdDerivado, QString());
        CalcularLinea();
    }
}

// Adds one line of quantity 1 for a derivative, a fraction or multiple of a product that has no
// stock of its own. Stock is therefore checked on the parent product, over all its lots at the
// origin.
void frmProduccion::Derivado(int IdProducto, int IdDerivado)
{
    const QVariant existencia = ValorSql(QStringLiteral("SELECT SUM(Existencia) FROM VWExistenciaPVenta WHERE IdPVenta = ? AND IdProducto = ? "
                                                        "AND IdDerivadoDet = 0"),
                                         {idOrigen(), IdProducto});
    // SUM over no rows gives null, which tells a product with no stock record from one whose stock
    // adds up to zero.
    if (existencia.isNull()) {
        MostrarMensaje(QStringLiteral("Producto no registrado o sin existencia."), Estilo::Informacion, kProductos);
        return;
    }
    if (Truncar(existencia.toDouble()) <= 0) {
        MostrarMensaje(QStringLiteral("No hay existencia."), Estilo::Informacion, kProductos);
        return;
    }
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, Derivado, Descripcion, Cantidad, Costo, Estado, UBase FROM VWDerivados "
                                             "WHERE IdDerivado = ? LIMIT 1"),
                              {IdDerivado});
    if (!q.next()) return;
    if (q.value(5).toInt() == 0) {
        MostrarMensaje(QStringLiteral("El Producto esta deshabilitado"), Estilo::Informacion, kProductos);
        return;
    }
    const int fila = filaNueva();
    auto poner = [&](int c, const QString& t) { m()->ponerCelda(fila, c, t); };
    poner(col::Cantidad, QStringLiteral("1"));
    poner(col::Descripcion, q.value(1).toString());
    poner(col::IdProducto, q.value(0).toString());
    poner(col::Lote, {});
    poner(col::FechaV, {});
    poner(col::Ubicacion, {});
    poner(col::Unidades, TextoValor(q.value(3)));
    poner(col::DescLarga, q.value(2).toString());
    // A derivative's line names no lot, so it gets lot id 1 with name, date and location blank.
    poner(col::IdLote, QStringLiteral("1"));
    poner(col::IdDerivado, QString::number(IdDerivado));
    const double uBase = q.value(6).toDouble();
    // The product's cost covers uBase units, so the derivative takes its share: a size of 3 at a
    // cost of 50 for 10 units gives 3 * 50 / 10 = 15. A uBase of 0 gives a cost of 0.
    poner(col::Costo, TextoMonto(uBase > 0 ? q.value(3).toDouble() * q.value(4).toDouble() / uBase : 0.0));
    CalcularLinea();
}

// Recalculates the amount of the row in inFila and then the totals. A cost of 1.25 with a quantity
// of 4 gives 5.00. Call it after any change of quantity or cost, with inFila on that row.
void frmProduccion::CalcularLinea()
{
    const double q = double(RedondeoBancario(m()->numero(inFila, col::Cantidad)));
    m()->ponerCelda(inFila, col::Importe, TextoMonto(Dinero::desdeDouble(m()->numero(inFila, col::Costo)) * q));
    CalcularTotal();
}

// Adds up the amounts as the cells hold them, so the row that changed must already have its new
// Importe. It also writes the generated quantity again, replacing what txtCantTotal showed.
void frmProduccion::CalcularTotal()
{
    Dinero total;
    for (int f = 0; f < m()->rowCount(); ++f) total = total + Dinero::desdeDouble(m()->numero(f, col::Importe));
    txtCantTotal->setText(TextoValor(CantidadGenerada(m()->lineas())));
    txtTotal->setText(TextoMonto(total));
    txtTLetras->setText(mdlPrincipal::MontoEnLetras(total.aDouble()));
}

// --- Keys ------------------------------------------------------------------------------------

void frmProduccion::borrarLinea()
{
    inFila = mshMovPVenta->currentIndex().row();
    // Needs the product and lot ids of the line, so it must run before the cells are cleared.
    DescontarExistenciaTemp(idOrigen(), int(m()->numero(inFila, col::IdProducto)), int(m()->numero(inFila, col::IdLote)));
    for (int c = 0; c <= col::IdDerivado; ++c) m()->ponerCelda(inFila, c, {});
    if (m()->rowCount() > 1) {
        m()->quitarFila(inFila);
        CalcularTotal();
    } else {
        // With its only line gone, the document no longer depends on the origin, which can be
        // chosen again. The row itself stays, empty.
        dcbOrigen->setEnabled(true);
        txtTotal->clear();
        txtTLetras->clear();
    }
}

// Returns true for a key it has used. F2 and Delete are consumed in any column; the rest may open
// an editor on the line, and what remains starts a product search.
bool frmProduccion::teclaGrid(QKeyEvent* e)
{
    const QModelIndex actual = mshMovPVenta->currentIndex();
    if (!actual.isValid()) return false;
    const int f = actual.row();
    const int c = actual.column();
    const QString celda = m()->celda(f, c);
    if (e->key() == Qt::Key_F2) {
        if (c == col::Cantidad && !celda.isEmpty()) {
            MostrarSobreCelda(mshMovPVenta, txtDescripcion,
                              TextoExistenciaLote(idOrigen(), int(m()->numero(f, col::IdProducto)), int(m()->numero(f, col::IdLote)),
                                                  m()->numero(f, col::Unidades)));
        } else if (c == col::Descripcion && !celda.isEmpty()) {
            MostrarSobreCelda(mshMovPVenta, txtDescripcion, m()->celda(f, col::DescLarga));
        }
        return true;
    }
    if (e->key() == Qt::Key_Delete) {
        if (c == col::Descripcion && !celda.isEmpty()) borrarLinea();
        return true;
    }
    const bool enter = esEnter(e);
    // Both Enter keys are given the same text, so the tests below do not depend on what the key
    // event carries.
    const QString texto = enter ? QStringLiteral("\r") : e->text();
    // Keys without text, such as the arrows, are left to the grid for moving around.
    if (texto.isEmpty()) return false;
    const QChar ch = texto.at(0);
    if (AbrirEdicionLinea(f, c, celda, texto, enter, EdicionCantidad, inFila, blEditando)) return true;
    // Enter, "+" and Escape end here when no editor took them, so they are not written into the
    // product field.
    if (enter || ch == QLatin1Char('+') || e->key() == Qt::Key_Escape) return true;
    txtProducto->setFocus();
    txtProducto->setText(texto);
    // The cursor goes behind the character already entered, so the next one typed follows it.
    txtProducto->setCursorPosition(texto.size());
    return true;
}

// Handles a key in the product field. The event is ignored at first, which lets ordinary
// characters reach the field through eventFilter; only F2, and Enter on an open document, are
// accepted. The search waits for Enter in both modes.
void frmProduccion::teclaProducto(QKeyEvent* e)
{
    e->ignore();
    if (e->key() == Qt::Key_F2) {
        btnProd->click();
        e->accept();
        return;
    }
    if (!esEnter(e) || !btnAceptar->isEnabled()) return;
    e->accept();
    const QString texto = txtProducto->text();
    if (lblProd->text() == QStringLiteral("Código")) {
        if (texto.trimmed().isEmpty()) return;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, Estado FROM Productos WHERE Codigo = ? ORDER BY IdProducto"), {texto});
        if (q.next()) {
            if (q.value(1).toInt() != 0) Producto(q.value(0).toInt());
            else MostrarMensaje(QStringLiteral("El Producto esta deshabilitado"), Estilo::Informacion, kProductos);
        } else {
            QSqlQuery d = EjecutarSql(QStringLiteral("SELECT IdProducto, IdDerivado, Estado FROM Derivados WHERE Codigo = ? OR CodBar = ? "
                                                     "ORDER BY IdDerivado"),
                                      {texto, texto});
            if (!d.next()) MostrarMensaje(QStringLiteral("El Código no existe"), Estilo::Informacion, kProductos);
            else if (d.value(2).toInt() == 0) MostrarMensaje(QStringLiteral("El Producto esta deshabilitado"), Estilo::Informacion, kProductos);
            else Derivado(d.value(0).toInt(), d.value(1).toInt());
        }
    } else {
        // The list gets the text and the origin in one string: "tor" at origin 2 becomes "tor~2".
        QString busqueda = texto + QStringLiteral("~") + QString::number(idOrigen());
        QList<int> extra{0};
        // Starting at -1 means that a list closed without setting an id does nothing below. An id
        // of 0 reports an unknown product, and a positive one goes on to the state check.
        int id = -1;
        txtProducto->setText(BuscarEnLista(28, id, busqueda, extra));
        lnIdProducto = id;
        lnIdDerivado = extra.value(0);
        if (id > 0) {
            // The state comes from the derivative if one was chosen, looked up with its product's
            // id, and otherwise from the product.
            const QVariant estado = lnIdDerivado != 0
                ? ValorSql(QStringLiteral("SELECT Estado FROM Derivados WHERE IdProducto = ? AND IdDerivado = ?"), {id, lnIdDerivado})
                : ValorSql(QStringLiteral("SELECT Estado FROM Productos WHERE IdProducto = ?"), {id});
            // A service offered by the list has no stock to draw on.
            if (!estado.isValid()) MostrarMensaje(QStringLiteral("Producto no registrado"), Estilo::Informacion, kProductos);
            else if (estado.toInt() == 0) MostrarMensaje(QStringLiteral("El Producto esta deshabilitado"), Estilo::Informacion, kProductos);
            else if (lnIdDerivado != 0) Derivado(id, lnIdDerivado);
            else Producto(id);
        } else if (id == 0) {
            MostrarMensaje(QStringLiteral("Producto no registrado"), Estilo::Informacion, kProductos);
        }
    }
    txtProducto->clear();
}

// Looks up the finished product by the text typed. Closing the list without a choice changes
// nothing; an unknown or disabled product leaves lnIdProductoFinal at 0.
void frmProduccion::buscarProductoFinal()
{
    QString texto = txtProdFinal->text();
    int id = -1;
    const QString elegido = BuscarEnLista(2, id, texto);
    if (id < 0) return;
    txtProdFinal->setText(elegido);
    lnIdProductoFinal = id;
    if (id == 0) {
        MostrarMensaje(QStringLiteral("Producto no registrado"), Estilo::Informacion, kProductos);
        return;
    }
    if (ValorSql(QStringLiteral("SELECT Estado FROM Productos WHERE IdProducto = ?"), {id}).toInt() == 0) {
        MostrarMensaje(QStringLiteral("El Producto esta deshabilitado"), Estilo::Informacion, kProductos);
        txtProdFinal->clear();
        lnIdProductoFinal = 0;
        return;
    }
    // Set only once the product has passed the checks. From then on Enter moves to the next field
    // and does not search again, until the text is edited.
    blProductoFinal = true;
}

bool frmProduccion::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == txtDescripcion && evento->type() == QEvent::FocusOut) txtDescripcion->hide();
    if (MarcoDocumento::eventFilter(objeto, evento)) return true;
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (objeto == txtProducto) {
            teclaProducto(k);
            // teclaProducto leaves the event ignored when the field itself should get the key.
            return k->isAccepted();
        }
        if (objeto == txtProdFinal && esEnter(k)) {
            // On a saved document Enter is swallowed here, so the finished product cannot be
            // searched again.
            if (!btnAceptar->isEnabled()) return true;
            if (blProductoFinal) focusNextChild();
            else buscarProductoFinal();
            return true;
        }
        if (EnterEnDocumento(objeto, k)) return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmProduccion::llenarTeclas()
{
    TeclasDocumento(btnAceptar, [this] { btnAceptar_Click(); }, Qt::Key_N, [this] { btnNuevo_Click(); })
        .al(Qt::Key_B, Qt::ControlModifier, [this] { btnProd->click(); })
        .al(Qt::Key_Escape, [this] { return Escape(blEditando, [this] { MenuAcciones(); }); });
}

void frmProduccion::btnPrint_Click()
{
    ImprimirOElegir(this, impresion, chkQuib, kSubclave + QLatin1Char('\\') + dcbDocRg->currentText(), elegirArchivo);
}

// Stores the search mode and the three selections under the names the constructor and the Cargar
// methods read. CargarDestinos also runs for each new document, so the destination stored here is
// the one proposed there as well.
void frmProduccion::closeEvent(QCloseEvent* e)
{
    GuardarRegistro(QStringLiteral("Select"), lblProd->text(), 3, kSubclave);
    GuardarRegistro(QStringLiteral("DocumentoRg"), dcbDocRg->currentData().toString(), 3, kSubclave);
    GuardarRegistro(QStringLiteral("Origen"), dcbOrigen->currentData().toString(), 3, kSubclave);
    GuardarRegistro(QStringLiteral("Destino"), dcbDestino->currentData().toString(), 3, kSubclave);
    QWidget::closeEvent(e);
}

} // namespace zelbo
