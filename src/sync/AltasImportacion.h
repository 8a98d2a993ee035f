#pragma once
// The rows an import adds and their keys (the highest key plus one, read once per table), and
// the changes it makes to rows the site has.
//
// Sent one statement a row, a large file spends its time waiting on the server's answers; so the
// rows and changes wait in memory and go a few hundred to a statement. Whatever else the import
// runs first sends the waiting rows it could read or change (`antesDe`). A waiting row's key that another
// station took meanwhile cannot be moved (later rows may refer to it): the send then throws
// `ClaveTomada`, and the caller undoes the attempt and runs the import again one row at a time,
// the way that passes over a taken key.

#include "posting/PosteoSql.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace zelbo::sincro {

/// Columns whose value is the program's own constant: written into the statement, not bound.
struct Fijas {
    QString columnas, valores;
};

/// A row waiting to be sent lost its key to another station.
class ClaveTomada : public std::exception {
public:
    const char* what() const noexcept override { return "clave tomada por otra estación"; }
};

class AltasImportacion {
public:
    /// `porLotes` false: every row goes to the server as it comes, its key moved past any taken.
    explicit AltasImportacion(bool porLotes);

    /// Adds a row to `tabla` under a new key in column `clave`; returns the key.
    int insertar(const QString& tabla, const QString& clave, const QStringList& columnas, const QVariantList& valores,
                 const Fijas& fijas = {});
    /// Writes `columnas` of the existing row of `tabla` whose key in column `clave` is `id`: the
    /// change waits with the rows added and goes after them, many to a statement, one column set
    /// a table. A row changed again sends the waiting changes first.
    void actualizar(const QString& tabla, const QString& clave, const QVector<posteo::ColumnaTipada>& columnas, int id,
                    const QVariantList& valores);
    /// Runs `f` each time the waiting rows of `tabla` are sent, after them: what waits on them.
    void trasCambios(const QString& tabla, std::function<void()> f);
    /// Before statement `sql`: sends the waiting rows of every table it names.
    void antesDe(const QString& sql);
    /// Sends the waiting rows of `tabla`.
    void enviar(const QString& tabla);
    /// Sends every waiting row.
    void enviar();

    /// The tables rows were added to.
    QStringList tablas() const;

private:
    struct Sentencia {
        QStringList columnas;
        QString fijas;
        QString inicio, fila; ///< "INSERT INTO t (…) VALUES " and one row's "(?, …)"
        std::map<int, QString> textos; ///< the statement for n rows
        const QString& texto(int n);
    };
    struct Espera {
        int sentencia;
        QVariantList valores; ///< the key first
    };
    struct Tabla {
        QString nombre, clave;
        std::optional<int> siguiente;
        int filas = 0, umbral = 256;
        std::vector<Sentencia> sentencias;
        std::vector<Espera> espera;
        // The changes to existing rows: their key column and columns, each row's key then values.
        QString claveCambios;
        QVector<posteo::ColumnaTipada> columnasCambios;
        QVector<QVariantList> cambios;
        QSet<int> cambiadas;
        std::function<void()> tras;
    };

    static int maximo(const QString& tabla, const QString& clave);
    static int sentencia(Tabla& t, const QString& tabla, const QString& clave, const QStringList& columnas, const Fijas& f);
    static int insertarYa(Tabla& t, int s, int id, const QVariantList& valores);
    void enviar(Tabla& t);

    bool porLotes_;
    int lote_; ///< rows a statement
    std::map<QString, Tabla> tablas_;
};

} // namespace zelbo::sincro
