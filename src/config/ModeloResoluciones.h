#pragma once
// The ranges as the ranges screen edits them, in memory until its OK action stores one. Each row
// knows whether it changed and whether its range passed the checks; a value is taken only when
// the screen's rule lets it.

#include "config/Resoluciones.h"

#include <QAbstractTableModel>
#include <functional>

namespace zelbo::config {

class ModeloResoluciones : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    /// Asks `validar` first; a refused value leaves the row as it was.
    bool setData(const QModelIndex& i, const QVariant& valor, int rol) override;

    /// Replaces every row; stored rows count as checked and unchanged.
    void cargar(std::vector<RangoResolucion> filas);
    /// Appends a row not stored yet (unchecked, changed); returns its row.
    int agregar(const RangoResolucion& r);
    const std::vector<RangoResolucion>& filas() const { return filas_; }
    const RangoResolucion& fila(int f) const { return filas_[size_t(f)]; }
    bool valida(int f) const { return f >= 0 && f < rowCount() && estado_[size_t(f)].valida; }
    bool cambiada(int f) const { return f >= 0 && f < rowCount() && estado_[size_t(f)].cambiada; }
    void ponerValida(int f, bool v) { estado_[size_t(f)].valida = v; }
    /// Puts the series of a row in capitals, as it is always kept.
    void serieEnMayusculas(int f);

    /// Decides whether a typed value is taken (and shows why not); may change the row's check.
    std::function<bool(int fila, int columna, const QVariant& valor)> validar;

private:
    struct Estado {
        bool valida = true;
        bool cambiada = false;
    };
    std::vector<RangoResolucion> filas_;
    std::vector<Estado> estado_;
};

} // namespace zelbo::config
