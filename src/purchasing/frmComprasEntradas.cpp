// Input of the purchase screen: the supplier lookup, the item entry, the payments and the save.

#include "purchasing/frmCompras.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "purchasing/PosteoCompra.h"
#include "purchasing/Proveedores.h"
#include "sales/frmCredito.h"
#include "ui/Dialogos.h"
#include "ui/EntradasCatalogo.h"
#include "ui/EntradaBusqueda.h"
#include "ui/EntradasDialogo.h"
#include "ui/frmMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <cmath>

namespace zelbo::compras {

// --- Supplier --------------------------------------------------------------------------------

void frmCompras::buscarProveedor()
{
    // The box is rewritten from texto before the result is tested, so it shows the text left by
    // the search even when no supplier was chosen.
    QString texto = txtProveedor->text();
    llnIdProveedor = BuscarProveedor(texto);
    txtProveedor->setText(texto);
    // An id of 0 means no supplier. By now the earlier id is already overwritten, while
    // blProveedorElegido keeps whatever value it had.
    if (llnIdProveedor == 0) return;
    txtProducto->setFocus();
    blProveedorElegido = true;
}

// --- Item entry ------------------------------------------------------------------------------

void frmCompras::teclaProducto(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // The key starts out ignored and is accepted further down only where it was really used, so
    // other keys stay available to the next handler.
    e->ignore();
    if (blCargarEnvio) return;
    // The label is the mode switch: while it reads "Código", nothing happens until Enter is
    // pressed on a box that is not blank.
    if (lblProd->text() == QStringLiteral("Código")) {
        if (!enter || txtProducto->text().trimmed().isEmpty()) return;
        e->accept();
        productoPorCodigo(txtProducto->text(), false);
        return;
    }
    // Name mode: the typing opens the list.
    if (txtProducto->isReadOnly()) return;
    if (entradaProducto_->tecla(e->key(), e->text(), e->timestamp())) e->accept();
}

// Looks the text up as a code or barcode, first among the products and then among the derived
// presentations, and adds the match to the grid. Without a match, conLista decides between
// searching the text as a name and offering to create a product with that code.
void frmCompras::productoPorCodigo(const QString& texto, bool conLista)
{
    // One product's code can equal another's barcode. The order by id makes the lowest id win, so
    // the same text gives the same product each time.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, Estado, IdTipo FROM Productos WHERE Codigo = ? OR CodBar = ? "
                                             "ORDER BY IdProducto"),
                              {texto, texto});
    bool agregado = false;
    if (q.next()) {
        // A disabled product ends the lookup here; the presentations are not tried, even if one of
        // them carries the same code.
        if (q.value(1).toInt() == 0) {
            MostrarMensaje(QStringLiteral("El Producto esta deshabilitado"), Estilo::Informacion, QStringLiteral("Productos"));
            txtProducto->clear();
            return;
        }
        // This has to be set before AgregarCombo, which takes no product id and reads lnIdProducto
        // instead.
        lnIdProducto = q.value(0).toInt();
        if (q.value(2).toInt() == 3) AgregarCombo(0, 0);
        else AgregarProducto(lnIdProducto, 0);
        agregado = true;
    } else {
        QSqlQuery d = EjecutarSql(QStringLiteral("SELECT IdDerivado, Estado FROM Derivados WHERE Codigo = ? OR CodBar = ? "
                                                 "ORDER BY IdDerivado"),
                                  {texto, texto});
        if (d.next()) {
            if (d.value(1).toInt() == 0) {
                MostrarMensaje(QStringLiteral("El Producto esta deshabilitado"), Estilo::Informacion, QStringLiteral("Productos"));
                txtProducto->clear();
                return;
            }
            AgregarDerivado(d.value(0).toInt(), 0);
            agregado = true;
        }
    }
    if (agregado) {
        txtProducto->clear();
        // inFila was left by filaDestino on the last row that was filled, so the user can type the
        // quantity at once.
        mshCompra->setCurrentIndex(m()->index(inFila, col::Cantidad));
        mshCompra->setFocus();
        return;
    }
    // The box must still hold the text at this point, because productoPorLista reads it again from
    // there.
    if (conLista) {
        // Not a code: a name, searched as one.
        productoPorLista();
        return;
    }
    if (MostrarMensaje(QStringLiteral("El Código no existe.\r\n¿Desea crear un nuevo Producto?"), Estilo::SiNo | Estilo::Pregunta,
                       QStringLiteral("Productos"))
        == Respuesta::Si)
        crearProducto(texto, true);
    else txtProducto->clear();
}

// Searches by name through the list and acts on the id that comes back: positive adds the item, 0
// offers to create a product, and a negative id does neither and leaves the returned text in the
// box.
void frmCompras::productoPorLista()
{
    if (blCargarEnvio || txtProducto->isReadOnly()) return;
    // The destination and the supplier travel behind the typed text. For "arroz", destination 2
    // and supplier 15 the search receives "arroz~2|15".
    QString texto = txtProducto->text() + QStringLiteral("~") + QString::number(dcbIngreso->currentData().toInt()) + QStringLiteral("|")
        + QString::number(llnIdProveedor);
    // The single extra slot brings back the id of a presentation; 0 means the product itself was
    // picked.
    QList<int> extra{0};
    int id = -1;
    const QString elegido = BuscarEnLista(28, id, texto, extra);
    lnIdProducto = id;
    lnIdDerivado = extra.value(0);
    txtProducto->setText(elegido);
    if (lnIdProducto > 0) {
        // The presentation is tested first because its parent product id is also positive and
        // would otherwise be added in its place.
        if (lnIdDerivado != 0) AgregarDerivado(lnIdDerivado, 0);
        else if (mdlPrincipal::ObtenerDato(QStringLiteral("Productos"), QStringLiteral("IdTipo"), QStringLiteral("IdProducto = ?"),
                                           {lnIdProducto})
                 == QLatin1String("3"))
            AgregarCombo(0, 0);
        else AgregarProducto(lnIdProducto, 0);
        txtProducto->clear();
        mshCompra->setCurrentIndex(m()->index(inFila, col::Cantidad));
        mshCompra->setFocus();
    } else if (lnIdProducto == 0) {
        if (MostrarMensaje(QStringLiteral("El Producto no existe.\r\n¿Desea crear un nuevo Producto?"), Estilo::SiNo | Estilo::Pregunta,
                           QStringLiteral("Productos"))
            == Respuesta::Si)
            crearProducto(elegido, false);
        else txtProducto->clear();
    }
}

// The box itself says what typing in it does, and how to change it.
void frmCompras::mostrarModoProducto()
{
    const bool codigo = lblProd->text() == QStringLiteral("Código");
    txtProducto->setPlaceholderText(lblProd->text());
    txtProducto->setToolTip(codigo ? QStringLiteral("Código: Enter busca el código") : QStringLiteral("Producto: escriba para buscar"));
}

// An id of 0 or less from the creation step adds nothing. A new product goes in as a plain line,
// without the combo test made by the searches.
void frmCompras::crearProducto(const QString& texto, bool esCodigo)
{
    const int id = CrearProducto(texto, esCodigo);
    if (id > 0) AgregarProducto(id, 0);
}

// The grid picks the row. It is also kept in inFila because AgregarCombo and the two searches need
// it after the line has been added.
int frmCompras::filaDestino()
{
    inFila = mshCompra->FilaDestino();
    return inFila;
}

// Fills a grid row from the product record. Both checks come before filaDestino, so an unknown or
// disabled product leaves the grid and inFila untouched.
void frmCompras::AgregarProducto(int IdProducto, double Cantidad)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, Codigo, Producto, Descripcion, Costo, UBase, Estado FROM Productos "
                                             "WHERE IdProducto = ?"),
                              {IdProducto});
    if (!q.next()) {
        MostrarMensaje(QStringLiteral("Producto no registrado\ren el Punto de Venta"), Estilo::Informacion, QStringLiteral("Productos"));
        return;
    }
    if (q.value(6).toInt() == 0) {
        MostrarMensaje(QStringLiteral("El Producto esta deshabilitado"), Estilo::Informacion, QStringLiteral("Productos"));
        return;
    }
    const int f = filaDestino();
    // A quantity of 0 stands for "not given" and becomes 1.
    const double cantidad = Cantidad == 0 ? 1 : Cantidad;
    m()->ponerCelda(f, col::Cantidad, QString::number(cantidad));
    m()->ponerCelda(f, col::Descripcion, q.value(1).toString() + QStringLiteral("  ") + q.value(2).toString());
    // A positive group number during a combo means this row is a component. Its cost is left
    // unwritten, while the combo's own row, added under a negative number, does get one.
    if (!(blComboEnCurso && inGrupoCombo > 0))
        m()->ponerCelda(f, col::Costo, TextoMonto(Dinero::desdeVariant(q.value(4))));
    m()->ponerCelda(f, col::IdProducto, QString::number(IdProducto));
    m()->ponerCelda(f, col::FechaV, {});
    m()->ponerCelda(f, col::Lote, {});
    m()->ponerCelda(f, col::Unidades, TextoValor(q.value(5)));
    m()->ponerCelda(f, col::Ubicacion, {});
    m()->ponerCelda(f, col::DescLarga, q.value(3).toString());
    m()->ponerCelda(f, col::IdLote, QStringLiteral("1"));
    m()->ponerCelda(f, col::IdDerivado, QStringLiteral("0"));
    // This must follow the writing of the description, since enlaceCombo may indent the text
    // already in the cell.
    if (blComboEnCurso) enlaceCombo(f);
    CalcularImporteLinea();
}

// Does the same as AgregarProducto for a presentation, but derives the cost from its parent
// product. The Cantidad argument is the quantity bought; the Cantidad column of the view is the
// size of the presentation and goes to Unidades.
void frmCompras::AgregarDerivado(int IdDerivado, double Cantidad)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, IdDerivado, Codigo, Derivado, Descripcion, Producto, Cantidad, Costo, UBase "
                                             "FROM VWDerivados WHERE IdDerivado = ?"),
                              {IdDerivado});
    if (!q.next()) {
        MostrarMensaje(QStringLiteral("Producto no registrado\ren el Punto de Venta"), Estilo::Informacion, QStringLiteral("Productos"));
        return;
    }
    const int f = filaDestino();
    m()->ponerCelda(f, col::Cantidad, QString::number(Cantidad == 0 ? 1 : Cantidad));
    m()->ponerCelda(f, col::Descripcion, q.value(2).toString() + QStringLiteral("  ") + q.value(3).toString());
    m()->ponerCelda(f, col::IdProducto, q.value(0).toString());
    m()->ponerCelda(f, col::FechaV, {});
    m()->ponerCelda(f, col::Lote, {});
    m()->ponerCelda(f, col::Unidades, TextoValor(q.value(6)));
    m()->ponerCelda(f, col::Ubicacion, {});
    m()->ponerCelda(f, col::DescLarga, q.value(4).toString());
    m()->ponerCelda(f, col::IdLote, QStringLiteral("1"));
    m()->ponerCelda(f, col::IdDerivado, QString::number(IdDerivado));
    if (blComboEnCurso) enlaceCombo(f);
    if (!(blComboEnCurso && inGrupoCombo > 0)) {
        // The parent's cost covers UBase units, so it is scaled to the size of the presentation.
        // With a cost of 120 for 12 units, a presentation of 6 costs 6 * 120 / 12 = 60.
        const double uBase = q.value(8).toDouble();
        // A product without cost unit gives its presentation no cost rather than a division by zero.
        const double costo = uBase == 0 ? 0 : q.value(6).toDouble() * q.value(7).toDouble() / uBase;
        m()->ponerCelda(f, col::Costo, TextoMonto(costo));
    }
    m()->ponerCelda(f, col::UnidadCosto, QStringLiteral("0"));
    CalcularImporteLinea();
}

// Adds a combo as a head row plus, when blDetalleCombo is set, one row per component. LineaPuesta
// other than 0 means the head already stands at inFila and just needs its group number.
void frmCompras::AgregarCombo(int LineaPuesta, double Cantidad)
{
    if (Cantidad == 0) Cantidad = 1;
    blComboEnCurso = true;
    // The sign tells head from components. After group 2 this gives -3 for the head, and the flip
    // below gives 3 for its components; the positive value stays behind as the base for the next
    // combo.
    inGrupoCombo = -(inGrupoCombo + 1);
    if (LineaPuesta == 0) AgregarProducto(lnIdProducto, 1);
    else m()->ponerCelda(inFila, col::Combo, QString::number(inGrupoCombo));
    inGrupoCombo = -inGrupoCombo;
    if (blDetalleCombo) {
        struct Parte {
            int idTipo, idProSer, idDerivado;
            double cantidad;
        };
        // The components are read into memory first, because adding each one runs further queries.
        // They are added as plain lines, so a combo inside a combo is not expanded.
        QVector<Parte> partes;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdTipo, IdProSer, IdDerivado, Cantidad FROM DetalleCombo WHERE IdProducto = ? "
                                                 "ORDER BY Orden"),
                                  {lnIdProducto});
        while (q.next()) partes.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toDouble()});
        for (const Parte& p : partes) {
            if (p.idTipo == 2) continue;
            // If the scaled quantity comes out as 0, the add methods turn it into 1.
            const double cantidad = double(RedondeoBancario(Cantidad * p.cantidad));
            // filaDestino leaves the choice of row to the grid, so the current cell is moved to
            // the last row before each component.
            mshCompra->setCurrentIndex(m()->index(m()->rowCount() - 1, col::Descripcion));
            if (p.idDerivado == 0) AgregarProducto(p.idProSer, cantidad);
            else AgregarDerivado(p.idDerivado, cantidad);
        }
    }
    blComboEnCurso = false;
}

// Ties row f to the current combo. A number already in the cell wins and becomes the current
// group; otherwise the current group is written there. Components, with a positive group, are
// indented by five spaces.
void frmCompras::enlaceCombo(int f)
{
    const QString enlace = m()->celda(f, col::Combo);
    if (!enlace.isEmpty()) inGrupoCombo = int(Val(enlace));
    else m()->ponerCelda(f, col::Combo, QString::number(inGrupoCombo));
    if (blDetalleCombo && inGrupoCombo > 0) m()->ponerCelda(f, col::Descripcion, QString(5, ' ') + m()->celda(f, col::Descripcion));
}

// Adds the discount as a grid line of its own. A purchase takes one: while cyDescuento is not
// zero, a second is refused and the first stays.
void frmCompras::AgregarDescuento(Dinero Monto)
{
    if (!cyDescuento.esCero()) {
        MostrarMensaje(QStringLiteral("Ya aplicó un descuento."), Estilo::Informacion, QStringLiteral("Productos"));
        return;
    }
    cyDescuento = Monto;
    // A grid whose first row is unused takes the discount there instead of gaining a row.
    if (m()->usada(0)) m()->agregarFila();
    inFila = m()->rowCount() - 1;
    m()->ponerCelda(inFila, col::Cantidad, QStringLiteral("1"));
    m()->ponerCelda(inFila, col::Descripcion, QStringLiteral("Descuento"));
    m()->ponerCelda(inFila, col::Costo, TextoMonto(Monto));
    // Product id 0 marks a line without a product behind it.
    m()->ponerCelda(inFila, col::IdProducto, QStringLiteral("0"));
    m()->ponerCelda(inFila, col::Unidades, QStringLiteral("1"));
    CalcularImporteLinea();
}

bool frmCompras::CargarDerivados(int IdProducto)
{
    return LlenarDerivados(*mshDerivados, IdProducto);
}

} // namespace zelbo::compras
