/*
 * Keeps a client's custom fields as text cells, one row per field, and turns them back into
 * CampoCliente values. Cargar rebuilds the rows, CargarDatos overwrites values in them by field
 * id, and Campos reads the grid back. Cell changes reach itemEditado through itemChanged, which
 * vets names and emits editado, so code here that sets cells itself has to keep that handler
 * quiet.
 */
#include "sales/ModeloCamposCliente.h"

#include "core/Avisos.h"

namespace zelbo {

namespace {
constexpr int kNombreAnterior = Qt::UserRole + 1; // the name before the edit, to refuse an empty one
}

ModeloCamposCliente::ModeloCamposCliente(QObject* parent) : QStandardItemModel(0, 4, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("Campo"), QStringLiteral("Valor"), QStringLiteral("IdCampo"), QStringLiteral("Cambio")});
    connect(this, &QStandardItemModel::itemChanged, this, &ModeloCamposCliente::itemEditado);
}

namespace {
QList<QStandardItem*> filaCampo(const CampoCliente& c)
{
    // An id of 0 is stored as empty text; QuitarCampo takes that as "not yet stored", and Campos
    // reads it back as 0.
    QList<QStandardItem*> fila{new QStandardItem(c.descrip), new QStandardItem(c.dato),
                               new QStandardItem(c.idCampo ? QString::number(c.idCampo) : QString()),
                               new QStandardItem(c.cambio ? QStringLiteral("1") : QString())};
    fila[ModeloCamposCliente::Campo]->setData(c.descrip, kNombreAnterior);
    return fila;
}
} // namespace

void ModeloCamposCliente::Cargar(const QVector<CampoCliente>& campos)
{
    removeRows(0, rowCount());
    for (const CampoCliente& c : campos) appendRow(filaCampo(c));
}

void ModeloCamposCliente::CargarDatos(const QVector<CampoCliente>& valores)
{
    // The values loaded are no edits: the views hear of them, the screen does not.
    cargando_ = true;
    // Id 0 is skipped because the empty id cell of a newly added row also converts to 0 and would
    // match.
    for (const CampoCliente& v : valores)
        for (int r = 0; r < rowCount(); ++r)
            if (v.idCampo != 0 && item(r, IdCampo)->text().toInt() == v.idCampo) item(r, Valor)->setText(v.dato);
    cargando_ = false;
}

int ModeloCamposCliente::AgregarCampo()
{
    appendRow(filaCampo({0, kNuevoCampo, QString(), false}));
    return rowCount() - 1;
}

bool ModeloCamposCliente::QuitarCampo(int fila)
{
    if (fila < 0 || fila >= rowCount() || !item(fila, IdCampo)->text().isEmpty()) return false;
    removeRow(fila);
    return true;
}

QVector<CampoCliente> ModeloCamposCliente::Campos() const
{
    QVector<CampoCliente> r;
    for (int f = 0; f < rowCount(); ++f)
        r.append({item(f, IdCampo)->text().toInt(), item(f, Campo)->text(), item(f, Valor)->text(),
                  item(f, Cambio)->text() == QLatin1String("1")});
    return r;
}

void ModeloCamposCliente::itemEditado(QStandardItem* item)
{
    if (cargando_) return;
    if (item->column() == Campo) {
        // Without the blocker, each setText or setData here would re-enter itemEditado. It ends
        // with this block, so editado below still goes out.
        const QSignalBlocker b(this); // the corrections below are no edits of the user's
        const QString nombre = item->text().trimmed().toUpper();
        // The test runs on the trimmed, upper-cased text, so " nuevo campo " is refused too and
        // the last accepted name returns.
        if (nombre.isEmpty() || nombre == kNuevoCampo) {
            item->setText(item->data(kNombreAnterior).toString());
            MostrarMensaje(QStringLiteral("Debe ingresar un nombre para el campo"), Estilo::Exclamacion, QStringLiteral("Clientes"));
            return;
        }
        item->setText(nombre);
        item->setData(nombre, kNombreAnterior);
        // Only an accepted name sets this mark; an edited value goes straight to the signal.
        this->item(item->row(), Cambio)->setText(QStringLiteral("1"));
    }
    Q_EMIT editado();
}

} // namespace zelbo
