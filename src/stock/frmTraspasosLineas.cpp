// Line entry of the transfer screen: the code field, the adders that draw on the origin's
// stock lot by lot, the grid's keys and the quantity editor.

#include "stock/frmTraspasos.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Dinero.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "schema/Codigos.h"
#include "ui/EntradasDialogo.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <cmath>

namespace zelbo {

using namespace traspasos;

namespace {

// Tag handed over when a cell editor opens; escribirEdicion tells a quantity from plain text by
// it.
enum Clase { EdicionCantidad = 1 };
const QString kProductos = QStringLiteral("Productos");

// Writes up to six decimals without trailing zeros: 2.5 stays 2.5, 3 loses its point as well, and
// 0.0000004 becomes 0.
QString textoCantidad(double v)
{
    QString s = QString::number(v, 'f', 6);
    while (s.contains('.') && (s.endsWith('0') || s.endsWith('.'))) s.chop(1);
    return s;
}

// Qt reports the main Enter key and the keypad one under different codes.
bool esEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

} // namespace

// Every line made by Producto or Derivado starts here. It moves inFila to the new row, which
// CalcularLinea and elegido then read.
int frmTraspasos::filaNueva()
{
    inFila = mshMovPVenta->FilaDestino();
    // Lines are drawn from one origin's stock, so the origin is locked from the first line on;
    // borrarLinea frees it when the last line goes.
    dcbOrigen->setEnabled(false);
    return inFila;
}

// --- Code field --------------------------------------------------------------------------------

void frmTraspasos::teclaProducto(QKeyEvent* e)
{
    // Starts as unused, so each branch that handles the key has to accept it; whatever falls
    // through stays ignored.
    e->ignore();
    // These keys work even while entry is closed, because they are tested before the accept button
    // is.
    if (e->key() == Qt::Key_F2 || e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) {
        btnProd_Click();
        e->accept();
        return;
    }
    if (!btnAceptar->isEnabled() || txtProducto->isReadOnly()) return;
    const bool enter = esEnter(e);
    // The label's text is the entry mode. With "Código" the whole code is typed and Enter looks it
    // up; otherwise the first key opens the search list. Changing the caption breaks this test and
    // the one in teclaGrid.
    if (lblProd->text() == QStringLiteral("Código")) {
        const QString texto = txtProducto->text();
        if (!enter || texto.trimmed().isEmpty()) return;
        e->accept();
        // Products are searched before presentations, so a product wins when both carry the same
        // code, and the lowest id wins among equals.
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, Estado, IdTipo FROM Productos WHERE Codigo = ? OR CodBar = ? "
                                                 "ORDER BY IdProducto"),
                                  {texto, texto});
        if (q.next()) {
            // Estado 0 means disabled. The search ends here and does not go on to a presentation
            // with the same code.
            if (q.value(1).toInt() == 0) {
                MostrarMensaje(QStringLiteral("El Producto esta deshabilitado"), Estilo::Informacion, kProductos);
                txtProducto->clear();
                return;
            }
            elegido(q.value(0).toInt(), 0);
            return;
        }
        QSqlQuery d = EjecutarSql(QStringLiteral("SELECT IdProducto, IdDerivado, Estado FROM Derivados WHERE Codigo = ? OR CodBar = ? "
                                                 "ORDER BY IdDerivado"),
                                  {texto, texto});
        if (d.next()) {
            if (d.value(2).toInt() == 0) {
                MostrarMensaje(QStringLiteral("El Producto esta deshabilitado"), Estilo::Informacion, kProductos);
                txtProducto->clear();
                return;
            }
            elegido(d.value(0).toInt(), d.value(1).toInt());
            return;
        }
        MostrarMensaje(QStringLiteral("El Código no existe"), Estilo::Informacion, kProductos);
        txtProducto->clear();
        return;
    }
    // The key that opened the list becomes the start of the search, while Enter opens it with no
    // text. Typing a with origin 3 sends a~3.
    const QString tecla = enter ? QString() : e->text();
    // Keys that produce no text, such as Shift, must not open the list.
    if (!enter && tecla.isEmpty()) return;
    e->accept();
    QString texto = tecla + QStringLiteral("~") + QString::number(idOrigen());
    QList<int> extra{0};
    // A value left at -1 ends quietly; 0 gives the not registered message, and only a positive id
    // goes on.
    int id = -1;
    txtProducto->setText(BuscarEnLista(28, id, texto, extra));
    lnIdProducto = id;
    lnIdDerivado = extra.value(0);
    if (id > 0) {
        // The list can offer services: they move no stock and make no line.
        const bool esProducto = ValorSql(QStringLiteral("SELECT 1 FROM Productos WHERE IdProducto = ?"), {id}).isValid();
        // A chosen presentation passes this test, since it is looked up in Derivados below.
        if (lnIdDerivado == 0 && !esProducto) {
            MostrarMensaje(QStringLiteral("Producto no registrado"), Estilo::Informacion, kProductos);
            txtProducto->clear();
            return;
        }
        const QVariant estado = lnIdDerivado != 0
            ? ValorSql(QStringLiteral("SELECT Estado FROM Derivados WHERE IdProducto = ? AND IdDerivado = ?"), {id, lnIdDerivado})
            : ValorSql(QStringLiteral("SELECT Estado FROM Productos WHERE IdProducto = ?"), {id});
        // A missing row converts to 0 too, so a product or presentation that is not found is
        // refused as disabled.
        if (estado.toInt() == 0) MostrarMensaje(QStringLiteral("El Producto esta deshabilitado"), Estilo::Informacion, kProductos);
        else elegido(id, lnIdDerivado);
    } else if (id == 0) {
        MostrarMensaje(QStringLiteral("Producto no registrado"), Estilo::Informacion, kProductos);
    }
    txtProducto->clear();
}

// Both entry modes end here. It picks the adder by kind, a presentation first, then a combo, then
// a plain product, and moves the cursor to the quantity only if a line was made.
void frmTraspasos::elegido(int idProducto, int idDerivado)
{
    lnIdProducto = idProducto;
    // The adders return nothing, so the row count and the description of the current row are noted
    // beforehand to tell whether one of them wrote a line.
    const int filas = m()->rowCount();
    const QString antes = m()->celda(inFila, col::Descripcion);
    if (idDerivado != 0) Derivado(idProducto, idDerivado, 1);
    else if (ValorSql(QStringLiteral("SELECT IdTipo FROM Productos WHERE IdProducto = ?"), {idProducto}).toInt() == codigos::TiposProducto::Combo)
        ExpandirCombo();
    else Producto(idProducto, 1);
    txtProducto->clear();
    // The count alone is not enough: a line written into a row that was already there leaves it
    // unchanged, and only the description shows it.
    if (m()->rowCount() != filas || m()->celda(inFila, col::Descripcion) != antes) {
        mshMovPVenta->setCurrentIndex(m()->index(inFila, col::Cantidad));
        mshMovPVenta->setFocus();
    }
}

// --- Adders ------------------------------------------------------------------------------------

void frmTraspasos::Producto(int IdProducto, double Cantidad)
{
    // One lot of the product. Both queries below return their columns in the order in which the
    // fields are filled, so a change to one query has to be made in the other and in the append.
    struct Fila {
        int idLote;
        QString producto, descripcion, ubicacion, lote, codigo, codBar;
        QVariant costo, fechaV;
        double uBase, existencia;
    };
    QVector<Fila> filas;
    {
        // During a load the lots come from the stored movement, with 0 as their stock; otherwise
        // they come from what the origin holds now.
        QSqlQuery q = blCargando
            ? EjecutarSql(QStringLiteral("SELECT VWDetalleMovPVenta.IdLote, VWDetalleMovPVenta.Producto, Productos.Descripcion, '', "
                                         "VWDetalleMovPVenta.Lote, VWDetalleMovPVenta.Codigo, VWDetalleMovPVenta.CodBar, "
                                         "VWDetalleMovPVenta.Costo, VWDetalleMovPVenta.FechaV, VWDetalleMovPVenta.UBase, 0 "
                                         "FROM VWDetalleMovPVenta JOIN Productos ON Productos.IdProducto = VWDetalleMovPVenta.IdProducto "
                                         "WHERE VWDetalleMovPVenta.IdProducto = ? AND VWDetalleMovPVenta.IdMovPV = ? "
                                         "ORDER BY VWDetalleMovPVenta.IdLote"),
                          {IdProducto, lnIdMovPVCarga})
            // Lots without expiry first, then by expiry: the order in which stock leaves.
            : EjecutarSql(QStringLiteral("SELECT IdLote, Producto, Descripcion, Ubicacion, Lote, Codigo, CodBar, Costo, FechaV, UBase, "
                                         "Existencia FROM VWExistenciaPVenta WHERE IdPVenta = ? AND IdProducto = ? AND IdDerivadoDet = 0 "
                                         "AND Existencia > 0 ORDER BY CASE WHEN FechaV IS NULL THEN 0 ELSE 1 END, FechaV, IdLote"),
                          {idOrigen(), IdProducto});
        while (q.next())
            filas.append(Fila{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                              q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7), q.value(8),
                              q.value(9).toDouble(), q.value(10).toDouble()});
    }
    if (filas.isEmpty()) {
        MostrarMensaje(mdlPrincipal::ObtenerDato(QStringLiteral("Productos"), QStringLiteral("Producto"), QStringLiteral("IdProducto = ?"),
                                                 {IdProducto})
                           + QStringLiteral("\r\nSin existencia en: ") + origen(),
                       Estilo::Informacion, kProductos);
        return;
    }
    // A product without base units counts its stock as units: nothing is divided by zero.
    auto enteras = [](const Fila& f) { return f.uBase > 0 ? f.existencia / f.uBase : f.existencia; };
    // What is still to be placed when a service order's part is spread; 0 for typed entry.
    double resta = repartir_;
    double disponible = 0;
    // Counts whole units lot by lot, because a unit is not made up from two lots: with UBase 12,
    // two lots of 30 give 2 + 2 = 4, not 5. Typed entry is measured against the first lot alone.
    // The small addition keeps 2.9999999 from being cut to 2.
    if (resta > 0)
        for (const Fila& f : filas) disponible += std::trunc(enteras(f) + 0.0000005);
    else disponible = std::trunc(enteras(filas[0]) + 0.0000005);
    // Refused before a row is written, so a part that does not fit leaves no partial lines behind.
    if (!blCargando && disponible + 0.0000005 < (resta > 0 ? resta : Cantidad)) {
        MostrarMensaje(filas[0].producto + QStringLiteral("\r\nSin suficiente existencia en\r\n") + origen(), Estilo::Informacion, kProductos);
        return;
    }
    // A quantity of 0 asks for one unit.
    const double pedida = Cantidad == 0 ? 1 : double(RedondeoBancario(Cantidad));
    for (const Fila& f : filas) {
        // The part is fully placed, so the remaining lots are left alone.
        if (repartir_ > 0 && resta <= 0.0000005) break;
        // Spreading takes what the lot can give, up to what is missing: for 5 over lots of 3 and 4
        // it takes 3, then 2. Typed entry puts the asked quantity in each row it makes.
        const double cantidad = repartir_ > 0 ? std::min(resta, std::trunc(enteras(f) + 0.0000005)) : pedida;
        // A lot without a whole unit contributes nothing to a spread part.
        if (cantidad <= 0) continue;
        // A product and lot may have only one row. A repeat moves the cursor to the existing row,
        // where its quantity can be edited.
        const int existente = BuscarLinea(IdProducto, f.idLote);
        if (existente >= 0) {
            MostrarMensaje(QStringLiteral("Ya se agregó este producto."), Estilo::Informacion, kProductos);
            mshMovPVenta->setCurrentIndex(m()->index(existente, col::Cantidad));
            mshMovPVenta->setFocus();
            // Without lot handling the first lot decides; with it, the other lots may still be
            // added.
            if (!blLotes) break;
            continue;
        }
        if (!blCargando && enteras(f) < 1) {
            // Less than a unit left in this lot: its largest presentation that fits leaves instead.
            QSqlQuery d = EjecutarSql(QStringLiteral("SELECT IdDerivado, Cantidad FROM Derivados WHERE IdProducto = ? "
                                                     "ORDER BY Cantidad DESC, IdDerivado"),
                                      {IdProducto});
            while (d.next()) {
                const double tam = d.value(1).toDouble();
                // Sizes come largest first, so the first that fits is taken: 6 base units left of
                // a product with UBase 12 go out as one presentation of 6. Returning here also
                // ends the walk through the lots.
                if (tam > 0 && f.existencia / tam >= 1) {
                    Derivado(IdProducto, d.value(0).toInt(), 1);
                    return;
                }
            }
        }
        const int fila = filaNueva();
        auto poner = [&](int c, const QString& t) { m()->ponerCelda(fila, c, t); };
        poner(col::Cantidad, textoCantidad(cantidad));
        // Must follow each row written while spreading, as the tests at the top of the loop depend
        // on it.
        resta -= cantidad;
        poner(col::Descripcion, f.producto);
        poner(col::IdProducto, QString::number(IdProducto));
        // Lot id 1 means no particular lot, so its name is left blank.
        poner(col::Lote, f.idLote > 1 ? f.lote : QString());
        const QDate fv = LeerFecha(f.fechaV);
        poner(col::FechaV, fv.isValid() ? TextoFecha(fv) : QString());
        poner(col::Unidades, textoCantidad(f.uBase));
        poner(col::Ubicacion, f.ubicacion);
        poner(col::DescLarga, f.descripcion);
        poner(col::IdLote, QString::number(f.idLote));
        poner(col::IdDerivado, QStringLiteral("0"));
        poner(col::Marca, QStringLiteral("1"));
        poner(col::Codigo, f.codigo);
        poner(col::CodBar, f.codBar);
        poner(col::Costo, blVerCosto ? FormatoNumero(Dinero::desdeVariant(f.costo), stFormatoPrecio) : QString());
        // While a combo is expanded, a row that already has a group number passes it on to
        // inCombo; a row without one receives the current number. escribirEdicion later finds the
        // components by this number.
        if (blExpandiendo) {
            const QString grupo = m()->celda(fila, col::Combo);
            if (!grupo.isEmpty()) inCombo = int(Val(grupo));
            else poner(col::Combo, QString::number(inCombo));
            // Five leading spaces set a component's description in under its combo.
            if (blDetalleCombo && inCombo > 0) poner(col::Descripcion, QString(5, ' ') + f.producto);
        }
        CalcularLinea();
        // Typed entry without lot handling makes one row. Spreading goes on to the next lot and is
        // ended by the test on resta.
        if (!blLotes && repartir_ <= 0) break;
    }
}

// Adds one row for a presentation. Stock is kept in base units, so it is summed over all lots of
// the product and divided by the presentation's size.
void frmTraspasos::Derivado(int IdProducto, int IdDerivado, double Cantidad)
{
    if (!blCargando) {
        const QVariant existencia = ValorSql(QStringLiteral("SELECT SUM(Existencia) FROM VWExistenciaPVenta WHERE IdPVenta = ? "
                                                            "AND IdProducto = ? AND IdDerivadoDet = 0"),
                                             {idOrigen(), IdProducto});
        // SUM over no rows yields NULL, which means that the origin has no stock record of the
        // product; a sum of 0 goes on to the next test.
        if (existencia.isNull()) {
            MostrarMensaje(QStringLiteral("Producto no registrado\ren el Punto de Venta"), Estilo::Informacion, kProductos);
            return;
        }
        // Measured in presentations, as the quantity editor measures it.
        const double tam = ValorSql(QStringLiteral("SELECT Cantidad FROM Derivados WHERE IdDerivado = ?"), {IdDerivado}).toDouble();
        // With 30 base units and a presentation of 12 there are 2.5, so 2 passes and 3 is refused.
        // A size of 0 or less is refused before the division.
        if (tam <= 0 || existencia.toDouble() / tam + 0.0000005 < Cantidad) {
            MostrarMensaje(QStringLiteral("No hay suficiente existencia."), Estilo::Informacion, kProductos);
            return;
        }
    }
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, Derivado, Descripcion, Cantidad, Costo, Estado, UBase, Codigo, CodBar "
                                             "FROM VWDerivados WHERE IdDerivado = ? LIMIT 1"),
                              {IdDerivado});
    if (!q.next()) {
        MostrarMensaje(QStringLiteral("Producto no registrado\ren el Punto de Venta"), Estilo::Informacion, kProductos);
        return;
    }
    // Applies during loads as well, since it stands outside the stock check.
    if (q.value(5).toInt() == 0) {
        MostrarMensaje(QStringLiteral("El Producto esta deshabilitado"), Estilo::Informacion, kProductos);
        return;
    }
    const int fila = filaNueva();
    auto poner = [&](int c, const QString& t) { m()->ponerCelda(fila, c, t); };
    poner(col::Cantidad, textoCantidad(Cantidad));
    poner(col::Descripcion, q.value(1).toString());
    poner(col::IdProducto, q.value(0).toString());
    // No lot is chosen for a presentation, so lot and expiry are written blank and the lot id
    // below is 1.
    poner(col::Lote, {});
    poner(col::FechaV, {});
    poner(col::Unidades, textoCantidad(q.value(3).toDouble()));
    poner(col::DescLarga, q.value(2).toString());
    poner(col::IdLote, QStringLiteral("1"));
    poner(col::IdDerivado, QString::number(IdDerivado));
    poner(col::Marca, QStringLiteral("1"));
    poner(col::Codigo, q.value(7).toString());
    poner(col::CodBar, q.value(8).toString());
    const double uBase = q.value(6).toDouble();
    // The product's cost covers UBase units: cost 24, size 6 and UBase 12 give 24 * 6 / 12 = 12.
    // Without base units the cost is shown as 0 and nothing is divided.
    poner(col::Costo, blVerCosto ? TextoMonto(uBase > 0 ? q.value(4).toDouble() * q.value(3).toDouble() / uBase : 0.0) : QString());
    CalcularLinea();
}

// Checks a quantity typed into the grid against the product's total stock at the origin, over all
// lots. It shows the message itself, so the caller only has to keep the old value on false.
bool frmTraspasos::HayExistencia(int IdProducto, int IdDerivado, double Cantidad)
{
    // With this preference on, no quantity is refused for lack of stock.
    if (blVentaSinExist) return true;
    // Because of the GROUP BY, a product without stock records returns no row at all, instead of
    // one row holding NULL.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT SUM(Existencia), UBase FROM VWExistenciaPVenta WHERE IdPVenta = ? AND IdProducto = ? "
                                             "AND IdDerivadoDet = 0 GROUP BY UBase"),
                              {idOrigen(), IdProducto});
    if (!q.next()) {
        MostrarMensaje(QStringLiteral("Producto sin existencia en\r") + origen(), Estilo::Informacion, QStringLiteral("Egreso"));
        return false;
    }
    const double existencia = q.value(0).toDouble();
    double tam = q.value(1).toDouble();
    // A presentation is measured by its own size in place of the product's base units.
    if (IdDerivado != 0)
        tam = double(Truncar(ValorSql(QStringLiteral("SELECT Cantidad FROM Derivados WHERE IdProducto = ? AND IdDerivado = ?"),
                                      {IdProducto, IdDerivado})
                                 .toDouble()));
    // For 30 in stock and a size of 12 this gives 2.5. A size that is not positive leaves the
    // stock counted in single units.
    const double disponible = tam > 0 ? existencia / tam : existencia;
    // The margin absorbs rounding in the division, so a quantity that uses up the stock exactly is
    // accepted.
    if (disponible + 0.0000005 >= Cantidad) return true;
    MostrarMensaje(QStringLiteral("No hay suficiente existencia. "), Estilo::Exclamacion, QStringLiteral("Egreso"));
    return false;
}

// Gives the first row that holds this product and lot, or -1. Rows with an empty product cell are
// passed over.
int frmTraspasos::BuscarLinea(int IdProducto, int IdLote) const
{
    for (int f = 0; f < m()->rowCount(); ++f)
        if (!m()->celda(f, col::IdProducto).isEmpty() && int(m()->numero(f, col::IdProducto)) == IdProducto
            && int(m()->numero(f, col::IdLote)) == IdLote)
            return f;
    return -1;
}

// Works on the row in inFila, so the caller must have set it first. When costs are hidden it does
// nothing, and the total is not touched either.
void frmTraspasos::CalcularLinea()
{
    if (!blVerCosto) return;
    const double q = double(RedondeoBancario(m()->numero(inFila, col::Cantidad)));
    m()->ponerCelda(inFila, col::Importe, TextoMonto(Dinero::desdeDouble(m()->numero(inFila, col::Costo)) * q));
    CalcularTotal();
}

// Adds the amount column from the start each time, so it stays right after rows are removed or
// changed, and writes the sum in figures and in words.
void frmTraspasos::CalcularTotal()
{
    Dinero total;
    for (int f = 0; f < m()->rowCount(); ++f) total = total + Dinero::desdeDouble(m()->numero(f, col::Importe));
    txtTotal->setText(TextoMonto(total));
    txtTLetras->setText(mdlPrincipal::MontoEnLetras(total.aDouble()));
}

// --- Grid --------------------------------------------------------------------------------------

bool frmTraspasos::teclaGrid(QKeyEvent* e)
{
    // Returns true when the key has been dealt with and false when the grid should handle it, as
    // it must for moving between cells.
    const QModelIndex actual = mshMovPVenta->currentIndex();
    if (!actual.isValid()) return false;
    const int f = actual.row();
    const int c = actual.column();
    const QString celda = m()->celda(f, c);
    switch (e->key()) {
    case Qt::Key_F2:
        // On a quantity F2 shows the stock of the row's lot, on a description the long text, both
        // in the same box over the cell. In other columns the key is used up without effect.
        if (c == col::Cantidad && !celda.isEmpty()) {
            MostrarSobreCelda(mshMovPVenta, txtDescripcion,
                              TextoExistenciaLote(idOrigen(), int(m()->numero(f, col::IdProducto)), int(m()->numero(f, col::IdLote)),
                                                  m()->numero(f, col::Unidades)));
        } else if (c == col::Descripcion && !celda.isEmpty()) {
            MostrarSobreCelda(mshMovPVenta, txtDescripcion, m()->celda(f, col::DescLarga));
        }
        return true;
    case Qt::Key_Delete:
        // Delete acts only from the description column. A filled line goes through borrarLinea,
        // which also updates the total; a blank row is just removed, unless it is the only one.
        if (c == col::Descripcion) {
            if (!celda.isEmpty()) borrarLinea();
            else if (m()->rowCount() > 1) m()->quitarFila(f);
        }
        return true;
    case Qt::Key_Insert:
        // The new row takes the place of the current one, which moves down, so the same index now
        // points at the blank row.
        if (c == col::Descripcion && !celda.isEmpty()) {
            m()->insertarFila(f);
            mshMovPVenta->setCurrentIndex(m()->index(f, col::Descripcion));
        }
        return true;
    default:
        break;
    }
    const bool enter = esEnter(e);
    // Both Enter keys are turned into the same character, whatever text the event carried.
    const QString texto = enter ? QStringLiteral("\r") : e->text();
    if (texto.isEmpty()) return false; // movement keys
    const QChar ch = texto.at(0);
    // If the key opens a cell editor it is used up here; what is typed there is stored by
    // escribirEdicion.
    if (AbrirEdicionLinea(f, c, celda, texto, enter, EdicionCantidad, inFila, blEditando)) return true;
    // These keys have no meaning in the code field, so they stop here and do not start an entry.
    if (enter || ch == QLatin1Char('+') || e->key() == Qt::Key_Escape) return true;
    // Other text typed on the grid begins a new product. In code mode it replaces the field's
    // content with the cursor after it; otherwise the key goes to teclaProducto, which opens the
    // list.
    txtProducto->setFocus();
    if (lblProd->text() == QStringLiteral("Código")) {
        txtProducto->setText(texto);
        txtProducto->setCursorPosition(texto.size());
    } else {
        teclaProducto(e);
    }
    return true;
}

// Stores what the cell editor returned. Text cells are written as they are; a quantity must pass
// the range and stock checks, and otherwise the cell keeps its old value.
void frmTraspasos::escribirEdicion(int fila, int c, const QString& texto, int clase)
{
    blEditando = false;
    // Has to come before CalcularLinea, which works on this row.
    inFila = fila;
    if (clase != EdicionCantidad) {
        m()->ponerCelda(fila, c, texto);
        return;
    }
    // Whole numbers from 1 to 9999999, as the quantity box takes them.
    bool ok = false;
    // The conversion fails on blanks, letters and decimals, so 2.5 is rejected and not rounded.
    const qint64 v = texto.trimmed().toLongLong(&ok);
    // The range is tested first, so the stock message appears only for a valid number.
    if (ok && v >= 1 && v <= 9999999
        && HayExistencia(int(m()->numero(fila, col::IdProducto)), int(m()->numero(fila, col::IdDerivado)), double(v))) {
        m()->ponerCelda(fila, col::Cantidad, QString::number(v));
        CalcularLinea();
        const QString grupo = m()->celda(fila, col::Combo);
        // A negative number marks the row that heads a combo, and its components below carry the
        // same number as a positive one: -3 heads the rows marked 3.
        if (!grupo.isEmpty() && Val(grupo) < 0) {
            const int n = -int(Val(grupo));
            // Typing 4 in the row marked -3 puts 4 in the rows marked 3. Rows without a number are
            // skipped, and the first row with another number ends the combo.
            for (int g = fila + 1; g < m()->rowCount(); ++g) {
                const QString otro = m()->celda(g, col::Combo);
                if (otro.isEmpty()) continue;
                if (int(Val(otro)) != n) break;
                m()->ponerCelda(g, col::Cantidad, QString::number(v));
            }
        }
    }
    // The cursor returns to the code field whether or not the quantity was accepted, ready for the
    // next product.
    txtProducto->setFocus();
}

// Removes the current line but always leaves the grid with at least one row: the last one is only
// blanked.
void frmTraspasos::borrarLinea()
{
    inFila = mshMovPVenta->currentIndex().row();
    // Clears by position from the first column through IdDerivado, so it depends on the order in
    // which the columns are numbered.
    for (int c = 0; c <= col::IdDerivado; ++c) m()->ponerCelda(inFila, c, {});
    if (m()->rowCount() > 1) {
        m()->quitarFila(inFila);
        CalcularTotal();
    } else {
        // With no lines left the origin may be changed again, undoing the lock set by filaNueva,
        // and the totals are reset directly.
        dcbOrigen->setEnabled(true);
        txtTotal->setText(QStringLiteral("0"));
        txtTLetras->clear();
    }
}

} // namespace zelbo
