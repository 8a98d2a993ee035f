#pragma once
// The custom fields of a client as a grid edits them: columns "Campo", "Valor", "IdCampo" and
// "Cambio". A field's name is refused when empty or left as the placeholder of a field just
// added, and is kept upper-cased; definitions are shared by every client.

#include "sales/ClienteRapido.h"

#include <QStandardItemModel>

namespace zelbo {

class ModeloCamposCliente : public QStandardItemModel {
    Q_OBJECT
public:
    enum Columna { Campo = 0, Valor, IdCampo, Cambio };
    /// The name a field added on the grid starts with.
    static inline const QString kNuevoCampo = QStringLiteral("NUEVO CAMPO");

    explicit ModeloCamposCliente(QObject* parent = nullptr);

    /// One row per field, in the order given, with its value.
    void Cargar(const QVector<CampoCliente>& campos);
    /// The values of the fields on the grid; a field the grid does not hold (defined at another
    /// station since the grid was filled) is skipped.
    void CargarDatos(const QVector<CampoCliente>& valores);
    /// A row for a new field, named kNuevoCampo until the user names it; returns its row.
    int AgregarCampo();
    /// Removes row `fila` when it holds a field not yet stored; true when it did.
    bool QuitarCampo(int fila);
    QVector<CampoCliente> Campos() const;

Q_SIGNALS:
    /// A cell's new value was accepted (a refused name does not count).
    void editado();

private:
    void itemEditado(QStandardItem* item);

    bool cargando_ = false;
};

} // namespace zelbo
