/*
 * Finds a serial number, or a range of them, and shows its product, its state and its movements in
 * a grid. btnAceptar_Click does the search and fills historial_; the rows reach the grid through
 * the proxy orden_, which sorts and filters, while the delegate changes only how values look.
 * cargado_ is true only while a history is loaded, and sorting, grouping, formatting and exporting
 * all depend on it. After each load or header sort formatearColumnas passes the column formats to
 * the delegate.
 */
#include "stock/frmKardexNSerie.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "search/Agrupar.h"
#include "stock/KardexNSerie.h"
#include "ui/Dialogos.h"
#include "ui/ExportarGrid.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace zelbo::stock {

// Dates stay dates in the model, so that they sort and filter as dates; each column shows in the
// format and alignment its field gives it.
class DelegadoHistorial : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Keyed by column number and refilled by formatearColumnas; a column with no entry keeps its
    // default alignment.
    QHash<int, FormatoColumna> columnas;

    QString displayText(const QVariant& v, const QLocale& l) const override
    {
        // A value dated 1 January 1900 is a time without a date: 1900-01-01 14:30 shows as
        // "14:30:00". This test must stay ahead of the general date-time case, which would show
        // the day instead.
        if (v.typeId() == QMetaType::QDateTime && v.toDateTime().date() == QDate(1900, 1, 1))
            return v.toDateTime().time().toString(QStringLiteral("hh:mm:ss"));
        if (v.typeId() == QMetaType::QDate) return FormatoFecha(v.toDate(), QStringLiteral("dd/MMM/yyyy"));
        if (v.typeId() == QMetaType::QDateTime) return FormatoFecha(v.toDateTime().date(), QStringLiteral("dd/MMM/yyyy"));
        return QStyledItemDelegate::displayText(v, l);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        // The base class fills the option from the model first; called later, it would overwrite
        // the alignment set below.
        QStyledItemDelegate::initStyleOption(o, i);
        const auto c = columnas.constFind(i.column());
        if (c != columnas.constEnd() && c->alineacion) o->displayAlignment = c->alineacion;
    }
};

frmKardexNSerie::frmKardexNSerie(QWidget* padre)
    : MarcoDocumento(QStringLiteral("frmKardexNSerie"), QStringLiteral("Kardex No. Serie"), padre)
{
    resize(760, 520);
    PonerTitulo(QStringLiteral("Kardex por No. de Serie"));

    txtNSerie = Control<QLineEdit>(this, "txtNSerie");
    txtNSerieFin = Control<QLineEdit>(this, "txtNSerieFin");
    txtMask = Control<QLineEdit>(this, "txtMask");
    lblProducto = Control<QLabel>(this, "lblProducto");
    lblEstado = Control<QLabel>(this, "lblEstado");
    dgrRpt = Control<QTableView>(this, "dgrRpt");
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    // The button stays hidden, but its action is still reached by F10, by the menu and by Enter in
    // the text fields.
    btnAceptar->hide();
    btnExportar = Boton(this, "btnExportar", QStringLiteral("Exportar"), QStringLiteral("Aceptar (F10)"));

    historial_ = new QStandardItemModel(this);
    orden_ = new lista::OrdenLista(this);
    orden_->setSourceModel(historial_);
    orden_->setDescartarSinFilas(true);
    dgrRpt->setModel(orden_);
    dgrRpt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    delegado_ = new DelegadoHistorial(dgrRpt);
    dgrRpt->setItemDelegate(delegado_);
    dgrRpt->setSelectionBehavior(QAbstractItemView::SelectRows);
    zona_ = new lista::ZonaAgrupar(this);
    zona_->setText(QStringLiteral("Arrastre una columna aquí para agrupar"));
    zona_->aceptarDe(dgrRpt->horizontalHeader());
    filtro_ = new FilaFiltro(dgrRpt, orden_, this);
    filtro_->hide();

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(FilaTitulo());
    PonerNombreEmpresa();
    auto* arriba = new QGridLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Número de Serie"), this), 0, 0);
    arriba->addWidget(txtNSerie, 0, 1);
    arriba->addWidget(new QLabel(QStringLiteral("AL"), this), 0, 2);
    arriba->addWidget(txtNSerieFin, 0, 3);
    arriba->addWidget(new QLabel(QStringLiteral("Máscara"), this), 0, 4);
    arriba->addWidget(txtMask, 0, 5, 1, 2);
    arriba->addWidget(new QLabel(QStringLiteral("Producto:"), this), 1, 0);
    arriba->addWidget(lblProducto, 1, 1, 1, 2);
    arriba->addWidget(new QLabel(QStringLiteral("Estado:"), this), 1, 3);
    arriba->addWidget(lblEstado, 1, 4, 1, 3);
    raiz->addLayout(arriba);
    raiz->addWidget(zona_);
    raiz->addWidget(filtro_);
    raiz->addWidget(dgrRpt, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(btnAceptar);
    abajo->addWidget(btnExportar);
    raiz->addLayout(abajo);

    elegirArchivo = [this] { return ElegirArchivoExportar(this, QStringLiteral("Kardex_NumerosSerie")); };

    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnExportar, &QPushButton::clicked, this, [this] { btnExportar_Click(); });
    connect(dgrRpt->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // Before a history is loaded there is nothing to sort, so clicks on the header are
        // ignored.
        if (!cargado_) return;
        orden_->ordenarPor({c});
        formatearColumnas();
    });
    connect(zona_, &lista::ZonaAgrupar::cambio, this, [this](const QList<int>& columnas) {
        if (cargado_) orden_->ordenarPor(columnas);
    });

    teclas.al(Qt::Key_F10, [this] { btnAceptar_Click(); })
        .al(Qt::Key_Escape, [this] { MenuAcciones(); })
        .al(Qt::Key_F4, Qt::AltModifier, [this] { close(); });
    Preparar();
}

// Runs the search and replaces the whole display. A blank first number returns at once and leaves
// the previous result in place; each later way out has to close the progress window opened here.
void frmKardexNSerie::btnAceptar_Click()
{
    if (txtNSerie->text().trimmed().isEmpty()) return;
    Dialogos().progresoTipo(2);
    Dialogos().progresoMostrar(QStringLiteral("Generando Reporte..."));
    // Cleared before the new rows come in, so that conditions typed for the last serial number do
    // not hide rows of this one.
    filtro_->limpiar();
    const BusquedaNSerie b = BuscarNSerie(txtNSerie->text(), txtNSerieFin->text());
    if (b.rangoInvalido) {
        Dialogos().progresoCerrar();
        MostrarMensaje(QStringLiteral("Rango no válido."), Estilo::Exclamacion);
        return;
    }
    if (!b.fila) {
        lblProducto->setText(QStringLiteral("No Encontrado"));
        lblEstado->setText(QStringLiteral("Desconocido"));
        // Only the rows go and the headings stay. With cargado_ false the empty grid can be
        // neither sorted nor exported.
        historial_->removeRows(0, historial_->rowCount());
        filtro_->hide();
        cargado_ = false;
        Dialogos().progresoCerrar();
        return;
    }
    lblProducto->setText(ValorSql(QStringLiteral("SELECT Producto FROM Productos WHERE IdProducto = ?"), {b.fila->idProducto}).toString());
    lblEstado->setText(EtiquetaEstadoNSerie(b.fila->estado));

    // clear() drops the headings along with the rows, so they are set again from the query's field
    // names. The columns therefore follow the query.
    historial_->clear();
    QSqlQuery q = EjecutarSql(ConsultaHistorialNSerie(), {b.fila->idNSerie});
    const QSqlRecord r = q.record();
    QStringList titulos;
    for (int c = 0; c < r.count(); ++c) titulos << r.fieldName(c);
    historial_->setHorizontalHeaderLabels(titulos);
    while (q.next()) {
        QList<QStandardItem*> fila;
        for (int c = 0; c < r.count(); ++c) {
            auto* item = new QStandardItem;
            const QVariant v = q.value(c);
            // Only the first column is stored as a date, which is what lets the delegate format it
            // and the proxy sort it by time; the others become text.
            item->setData(c == 0 ? QVariant(LeerFecha(v)) : QVariant(TextoValor(v)), Qt::DisplayRole);
            fila << item;
        }
        historial_->appendRow(fila);
    }
    zona_->limpiar();
    orden_->ordenarPor({});
    // Must be set before formatearColumnas, which returns at once while it is false.
    cargado_ = true;
    filtro_->setVisible(historial_->rowCount() > 0);
    formatearColumnas();
    Dialogos().progresoCerrar();
}

// Takes width and alignment for each column from its field description and from the value in one
// sample row, so it needs at least one row loaded.
void frmKardexNSerie::formatearColumnas()
{
    if (!cargado_ || historial_->rowCount() == 0) return;
    const QVector<CampoHistorial> campos = CamposHistorialNSerie();
    // With no current cell the row is -1, and the first row is used.
    const int fila = std::max(0, dgrRpt->currentIndex().row());
    delegado_->columnas.clear();
    // Stops at the shorter of the two lists, so a query column without a field description keeps
    // its default look.
    for (int c = 0; c < historial_->columnCount() && c < campos.size(); ++c) {
        const FormatoColumna f = FormatoColumnaHistorial(campos[c], historial_->index(fila, c).data(Qt::EditRole));
        if (f.ancho > 0) dgrRpt->setColumnWidth(c, f.ancho);
        delegado_->columnas.insert(c, f);
    }
    // Changing the delegate's table does not make the view repaint by itself.
    dgrRpt->viewport()->update();
}

void frmKardexNSerie::btnExportar_Click()
{
    // Calling an empty std::function would throw, so an unset elegirArchivo counts as a cancelled
    // dialog.
    const QString ruta = elegirArchivo ? elegirArchivo() : QString();
    if (ruta.isEmpty() || !cargado_) return;
    // Any failure ends the export without a word, as the user expects of this screen.
    ExportarGrid(*dgrRpt, ruta, windowTitle());
}

void frmKardexNSerie::MenuAcciones()
{
    switch (ElegirOpcion(this, {QStringLiteral("Aceptar"), 0, QStringLiteral("Exportar"), 1, QStringLiteral("Salir"), 2})) {
    case 0: btnAceptar_Click(); break;
    case 1: btnExportar_Click(); break;
    case 2: close(); break;
    default: break;
    }
}

bool frmKardexNSerie::eventFilter(QObject* objeto, QEvent* evento)
{
    if (MarcoDocumento::eventFilter(objeto, evento)) return true;
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if ((objeto == txtNSerie || objeto == txtNSerieFin || objeto == txtMask) &&
            (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            btnAceptar_Click();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace zelbo::stock
