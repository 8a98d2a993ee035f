/*
 * Builds the controls shared by the screens that move stock between two points, and the helpers
 * that fill its lists, place its pop-ups and handle its print settings. The constructor creates
 * the controls without placing them; Encabezado then lays out the three header rows. A proposed
 * number enters through ProponerNumero, loses that standing when the user types in the box, and is
 * judged by NumeroPropuesto before MostrarNumeroGuardado shows what was stored. Print settings
 * travel in an Impresion that LeerImpresion fills and ImprimirOElegir prints from or rewrites.
 */
#include "stock/TraspasosPantalla.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "schema/Codigos.h"
#include "stock/Traspasos.h"
#include "ui/Dialogos.h"
#include "ui/ImpresionPlantilla.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QSqlQuery>

namespace zelbo::traspasos {

PantallaMovimiento::PantallaMovimiento(const QString& nombre, const QString& titulo, QVector<ColumnaLinea> esquema,
                                       int colDescripcion, const char* tagLineas, QWidget* padre)
    : MarcoDocumento(nombre, titulo, padre)
{
    // The document's fields, as a layout binds them.
    ControlesDocumento(dcbDocRg, txtDocRg, dtpFecha);
    // textEdited fires for the user's typing but not for setText, so showing a proposal does not
    // cancel it.
    connect(txtDocRg, &QLineEdit::textEdited, this, [this] { propuesta_.Editado(); });
    dcbOrigen = Control<QComboBox>(this, "dcbOrigen", "1,3,Origen,0");
    dcbDestino = Control<QComboBox>(this, "dcbDestino", "1,3,Destino,0");
    txtMotivo = Control<QLineEdit>(this, "txtMotivo", "1,3,Motivo,0");
    lblProd = Control<QLabel>(this, "lblProd");
    txtProducto = Control<QLineEdit>(this, "txtProducto");
    btnProd = Boton(this, "btnProd", QStringLiteral("<>"), QStringLiteral("Cambiar forma de búsqueda"));
    lblDetalle = Control<QLabel>(this, "lblDetalle");
    mshMovPVenta = Nombrar(new GridLineas(std::move(esquema), colDescripcion, this), "mshMovPVenta", tagLineas);
    mshDerivados = Control<ListaEmergente>(this, "mshDerivados");
    mshDerivados->resize(283, 84);
    txtTotal = Control<QLineEdit>(this, "txtTotal", "1,3,Total,0;1,35,SMTotal,0");
    CamposOcultos(txtTLetras, txtUsuario);
    txtDescripcion = Control<QLineEdit>(this, "txtDescripcion");
    txtDescripcion->setReadOnly(true);
    txtDescripcion->hide();
}

QGridLayout* PantallaMovimiento::Encabezado()
{
    auto* g = new QGridLayout;
    g->addWidget(dcbDocRg, 0, 0);
    g->addWidget(txtDocRg, 0, 1);
    g->addWidget(dtpFecha, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Origen"), this), 1, 0);
    g->addWidget(dcbOrigen, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Destino"), this), 1, 2);
    g->addWidget(dcbDestino, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Descripción"), this), 2, 0);
    g->addWidget(txtMotivo, 2, 1, 1, 3);
    return g;
}

bool PantallaMovimiento::Escape(bool& editando, const std::function<void()>& menu)
{
    if (mshMovPVenta->Editando()) return false;
    if (mshDerivados->isVisible()) {
        mshDerivados->hide();
        editando = false;
        mshMovPVenta->setFocus();
    } else {
        menu();
    }
    return true;
}

bool PantallaMovimiento::AbrirEdicionLinea(int f, int c, const QString& celda, const QString& texto, bool enter, int claseCantidad,
                                           int& fila, bool& editando)
{
    // An empty cell has nothing to edit, and a key that carries no text cannot start an edit.
    if (celda.isEmpty() || texto.isEmpty()) return false;
    const QChar ch = texto.at(0);
    if (c == col::Cantidad && (enter || (ch.isDigit() && ch != QLatin1Char('0')))) {
        fila = f;
        editando = true;
        // Enter opens the editor on the present quantity and a digit replaces it: on a cell
        // holding 12, Enter starts from 12 and the key 5 starts from 5. The line and the flag are
        // set first, so they already hold when the editor opens.
        mshMovPVenta->editarCelda(f, c, enter ? celda : texto, claseCantidad);
        return true;
    }
    if (c == col::Descripcion && enter) {
        fila = f;
        // The list is filled for this line's product before it is shown, since the pop-up keeps
        // the rows of the last product listed.
        ListarPresentaciones(mshDerivados, int(mshMovPVenta->modelo()->numero(f, col::IdProducto)));
        editando = true;
        MostrarPresentaciones(mshMovPVenta, mshDerivados);
        return true;
    }
    return false;
}

void PantallaMovimiento::ProponerNumero(qint64 numero)
{
    // No number to propose shows an empty box: a "0" left in it would be a number typed.
    const qint64 n = propuesta_.Poner(dcbDocRg->currentData().toInt(), numero);
    txtDocRg->setText(n > 0 ? QString::number(n) : QString());
}

bool PantallaMovimiento::NumeroPropuesto() const
{
    // Text that cannot be read as a number is compared as 0. The document type goes into the
    // comparison too, so a number proposed for one type is not judged as the proposal of another.
    return propuesta_.Es(dcbDocRg->currentData().toInt(), LeerNumeroDocumento(txtDocRg->text()).value_or(0));
}

void PantallaMovimiento::MostrarNumeroGuardado(qint64 mostrado, qint64 guardado)
{
    // The box is corrected before the message opens, so the stored number is already on screen
    // while the user reads why it differs. An empty notice means there is nothing to explain.
    txtDocRg->setText(QString::number(guardado));
    if (const QString aviso = AvisoNumeroTomado(ConArticulo(dcbDocRg->currentText()), mostrado, guardado); !aviso.isEmpty())
        MostrarMensaje(aviso, Estilo::Informacion, QStringLiteral("Punto de Venta"));
}

bool PantallaMovimiento::EnterEnDocumento(QObject* objeto, const QKeyEvent* k)
{
    if (objeto != dcbDocRg || (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)) return false;
    if (dcbDocRg->currentData().toInt() == 1) txtProducto->setFocus();
    else txtDocRg->setFocus();
    return true;
}

void LlenarLista(QComboBox* c, const QString& sql, const QString& recordado)
{
    // Clearing and filling would fire the list's change handlers on a half-filled list. Because
    // they stay silent to the end, a caller that depends on the selection has to act on it after
    // this returns.
    const QSignalBlocker b(c);
    c->clear();
    QSqlQuery q = EjecutarSql(sql);
    while (q.next()) c->addItem(q.value(1).toString(), q.value(0).toInt());
    // Remembered text that is no number reads as 0, which normally matches no key and so falls
    // back to the first row; an empty list ends with no selection.
    const int i = c->findData(recordado.toInt());
    c->setCurrentIndex(i >= 0 ? i : (c->count() ? 0 : -1));
}

QString SqlPuntos()
{
    // Both queries return the key first and the name second, the order LlenarLista reads. They
    // differ in type 3, which is listed only when blTaller is set.
    return blTaller ? QStringLiteral("SELECT IdPVenta, PVenta FROM PVentas WHERE TipoPv > 0 AND Estado = 1 ORDER BY IdPVenta")
                    : QStringLiteral("SELECT IdPVenta, PVenta FROM PVentas WHERE TipoPv > 0 AND TipoPv <> 3 AND Estado = 1 ORDER BY IdPVenta");
}

int DocumentoPropuesto(int despacho)
{
    // A dispatch stamps its type on the sale's own stock rows.
    return ValorSql(QStringLiteral("SELECT d.IdDocRg FROM DocumentosRg d WHERE d.TipoD = ? ORDER BY CASE WHEN d.IdDocRg = ? OR EXISTS "
                                   "(SELECT 1 FROM MovPVenta m JOIN Ventas v ON v.IdMov = m.IdMov WHERE m.IdDocRg = d.IdDocRg) "
                                   "THEN 1 ELSE 0 END, d.IdDocRg LIMIT 1"),
                    {codigos::TiposDocumento::Egresos, despacho})
        .toInt();
}

void DestinoDistinto(QComboBox* destino, const QComboBox* origen)
{
    // The keys are compared, not the row positions, so the two lists may hold different rows. A
    // destination with nothing chosen already differs from the origin and is left alone.
    if (origen->currentIndex() < 0 || destino->currentData() != origen->currentData()) return;
    int otro = -1;
    for (int i = 0; i < destino->count() && otro < 0; ++i)
        if (destino->itemData(i) != origen->currentData()) otro = i;
    destino->setCurrentIndex(otro);
}

QString TextoExistenciaLote(int idPVenta, int idProducto, int idLote, double unidades)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Existencia, Ubicacion FROM ExistenciaPVenta WHERE IdPVenta = ? AND IdProducto = ? "
                                             "AND IdLote = ? AND IdDerivadoDet = 0"),
                              {idPVenta, idProducto, idLote});
    if (!q.next()) return {};
    const double existencia = q.value(0).toDouble();
    // Stock is kept in base units: 30 units with 12 per line unit give 2.5 before Truncar. A
    // `unidades` of 0 or less shows the base quantity, which also avoids dividing by zero.
    return QStringLiteral("Existencia: ") + QString::number(Truncar(unidades > 0 ? existencia / unidades : existencia))
        + QStringLiteral("\r\nUbicación: ") + q.value(1).toString();
}

void ListarPresentaciones(ListaEmergente* lista, int idProducto)
{
    QVector<QStringList> filas;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDerivado, Derivado, Cantidad FROM Derivados WHERE IdProducto = ? ORDER BY Cantidad"),
                              {idProducto});
    while (q.next()) filas.append({q.value(0).toString(), q.value(1).toString(), TextoValor(q.value(2))});
    lista->llenar({QStringLiteral("IdDerivado"), QStringLiteral("Derivado"), QStringLiteral("Cantidad")}, filas, {0, 167, 100});
}

void MostrarSobreCelda(GridLineas* grid, QLineEdit* caja, const QString& texto)
{
    // visualRect answers in viewport coordinates, so the position is mapped to the box's parent.
    // That parent must be an ancestor of the grid's viewport for mapTo to work.
    const QRect r = grid->visualRect(grid->currentIndex());
    caja->setText(texto);
    caja->setGeometry(QRect(grid->viewport()->mapTo(caja->parentWidget(), r.topLeft()), QSize(230, 24)));
    caja->show();
    caja->raise();
    caja->setFocus();
}

void MostrarPresentaciones(GridLineas* grid, ListaEmergente* lista)
{
    const QRect r = grid->visualRect(grid->currentIndex());
    // Placed from the cell's bottom edge, so the cell being changed stays visible.
    lista->move(grid->viewport()->mapTo(lista->parentWidget(), r.bottomLeft()));
    lista->show();
    lista->raise();
    lista->setFocus();
}

Impresion LeerImpresion(const QString& subclave, QCheckBox* chkQuib, std::optional<plantilla::DocumentoInicial> inicial)
{
    QString archivo = LeerRegistro(QStringLiteral("Quib"), 3, subclave);
    // The initial layout is put in before the file check below, so it too is dropped when its file
    // does not exist.
    if (inicial) archivo = plantilla::PlantillaOInicial(archivo, *inicial);
    Impresion i{archivo, LeerRegistro(QStringLiteral("Port"), 3, subclave),
                LeerRegistro(QStringLiteral("Printer"), 3, subclave)};
    if (!i.archivo.isEmpty() && !QFileInfo(i.archivo).isFile()) i.archivo.clear();
    chkQuib->setText(i.archivo.isEmpty() ? QString() : QFileInfo(i.archivo).fileName());
    // The tick follows the file name: no usable layout means an empty, unticked box, which makes
    // the print button ask for a file.
    chkQuib->setChecked(!chkQuib->text().isEmpty());
    return i;
}

void ImprimirOElegir(QWidget* pantalla, Impresion& i, QCheckBox* chkQuib, const QString& subclave, const std::function<QString()>& elegir)
{
    if (!i.archivo.isEmpty() && chkQuib->isChecked()) {
        // The printing call gets local copies, so nothing it does to its arguments can reach the
        // settings held in `i`.
        QString archivo = i.archivo;
        QString impresora = i.impresora;
        QString papel;
        ImprimirPlantillaEnPantalla(pantalla, archivo, 1, impresora, papel);
        return;
    }
    // Reached without a layout or with the box unticked, so unticking is how the user picks
    // another one. Choosing does not print; the next press does. Without `elegir`, or when it
    // returns nothing, the settings stay as they were.
    const QString elegido = elegir ? elegir() : QString();
    if (elegido.isEmpty()) return;
    if (QFileInfo(elegido).isFile() && elegido.endsWith(QStringLiteral(".qib"), Qt::CaseInsensitive)) {
        i.archivo = elegido;
        chkQuib->setText(QFileInfo(elegido).fileName());
        chkQuib->setChecked(true);
    } else {
        MostrarMensaje(QStringLiteral("Archivo no válido"), Estilo::Critico, QStringLiteral("Error"));
    }
    const QPrinterInfo predeterminada = QPrinterInfo::defaultPrinter();
    // The printer's name serves as port as well. Without a default printer both keep their earlier
    // values.
    if (!predeterminada.isNull()) i.impresora = i.puerto = predeterminada.printerName();
    GuardarRegistro(QStringLiteral("Quib"), i.archivo, 3, subclave);
    GuardarRegistro(QStringLiteral("Port"), i.puerto, 3, subclave);
    GuardarRegistro(QStringLiteral("Printer"), i.impresora, 3, subclave);
}

} // namespace zelbo::traspasos
