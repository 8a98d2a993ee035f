#pragma once
// Fixture of the search list tests: the whole schema, settings in a file of the test,
// preferences at their defaults, and a few helpers to fill catalogues and drive the dialog.

#include "core/Conexion.h"
#include "search/frmLista.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"

#include <QLineEdit>
#include <QStringList>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace prueba {

class PruebaLista : public PruebaEsquema {
protected:
    void SetUp() override;
    void TearDown() override;

    static void sql(const QString& s, const QVariantList& v = {}) { zelbo::EjecutarSql(s, v); }
    static void marca(int id, const QString& nombre);
    static void familia(int id, const QString& nombre);
    /// A product of family 1 and brand 1 with its cost; `ubase` base units per unit.
    static void producto(int id, const QString& codigo, const QString& nombre, double costo = 0, int estado = 1,
                         const QString& descripcion = QString());
    static void derivado(int id, int producto, const QString& codigo, const QString& nombre, double cantidad);
    static void puntoVenta(int id, const QString& nombre, int tipo = 2);
    static void existencia(int pv, int producto, double cantidad, int lote = 1);
    /// A price; `pred` -1 for the predetermined one, or the base price's key.
    static void precio(int id, int producto, int derivado, const QString& nombre, double precio, int tipoP,
                       int pred = 0, int tipoC = 1, int idTipo = 1);
    static void cliente(int id, const QString& nombres, const QString& apellidos, const QString& nit = QString());

    /// Captions of the list's columns, and those the grid shows.
    QStringList columnas() const;
    QStringList visibles() const;
    /// Types text into the filter cell of a column (by caption) as the user would.
    void teclear(const QString& caption, const QString& texto);
    void tecla(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    int filaDe(const QString& caption, const QString& texto) const;
    /// Makes the row whose cell in any column reads `texto` the current one, in the list body.
    void ponerFila(const QString& texto);

    std::unique_ptr<frmLista> f;
    std::unique_ptr<DialogosGuion> guion;
};

} // namespace prueba
