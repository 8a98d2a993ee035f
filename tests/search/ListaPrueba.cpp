/*
 * Supports the search list tests with a dialog over a test schema, rows written straight to the
 * tables by SQL, and helpers that read or drive that dialog. SetUp builds the pieces in dependency
 * order and TearDown undoes them backwards. The insert helpers fix the columns they take no
 * argument for, so products rely on the brand and family that SetUp adds. The reading helpers ask
 * the dialog again on each call, so they describe the list searched last.
 */
#include "ListaPrueba.h"

#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"

#include <QTableView>
#include <QTest>

namespace prueba {

// The base fixture goes first because the tables and carpeta() come from it. The settings file is
// chosen before the defaults are set and the dialog is built.
void PruebaLista::SetUp()
{
    PruebaEsquema::SetUp();
    // A fatal failure or a skip returns only from the base's own SetUp, so it has to be checked
    // here before the tables are used.
    if (HasFatalFailure() || IsSkipped()) return;
    zelbo::Registro::usarArchivo(carpeta() + QStringLiteral("/zelbo.ini"));
    zelbo::PreferenciasPorOmision();
    zelbo::sgIdUsuario = 1;
    guion = std::make_unique<DialogosGuion>();
    f = std::make_unique<frmLista>();
    marca(1, QStringLiteral("Sin Marca"));
    familia(1, QStringLiteral("General"));
}

// The dialog goes before the script, settings and schema it worked with. After a SetUp that
// stopped early both pointers are null and reset() does nothing.
void PruebaLista::TearDown()
{
    f.reset();
    guion.reset();
    zelbo::Registro::usarArchivo(QString());
    PruebaEsquema::TearDown();
}

void PruebaLista::marca(int id, const QString& nombre)
{
    sql(QStringLiteral("INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (?, ?, 1)"), {id, nombre});
}

void PruebaLista::familia(int id, const QString& nombre)
{
    sql(QStringLiteral("INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (?, ?, 1)"), {id, nombre});
}

void PruebaLista::producto(int id, const QString& codigo, const QString& nombre, double costo, int estado,
                           const QString& descripcion)
{
    sql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, "
                       "Descripcion, Costo, UBase, Estado) VALUES (?, 1, 1, 1, 1, ?, ?, ?, ?, 1, ?)"),
        {id, codigo, nombre, descripcion, costo, estado});
}

void PruebaLista::derivado(int id, int prod, const QString& codigo, const QString& nombre, double cantidad)
{
    sql(QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado) VALUES (?, ?, ?, ?, ?, 1)"),
        {id, prod, codigo, nombre, cantidad});
}

void PruebaLista::puntoVenta(int id, const QString& nombre, int tipo)
{
    sql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (?, ?, ?, 1)"), {id, nombre, tipo});
}

void PruebaLista::existencia(int pv, int prod, double cantidad, int lote)
{
    sql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (?, ?, ?, ?)"),
        {pv, prod, lote, cantidad});
}

void PruebaLista::precio(int id, int prod, int der, const QString& nombre, double monto, int tipoP, int pred, int tipoC,
                         int idTipo)
{
    // The values follow the column list, not the parameters: idTipo comes second and tipoC goes
    // before nombre.
    sql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, "
                       "CMinima, Pred, Estado, TipoPago) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 1, 0)"),
        {id, idTipo, prod, der, tipoC, nombre, monto, tipoP, pred});
}

void PruebaLista::cliente(int id, const QString& nombres, const QString& apellidos, const QString& nit)
{
    sql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Nit, Estado) VALUES (?, 1, ?, ?, ?, 1)"),
        {id, nombres, apellidos, nit});
}

QStringList PruebaLista::columnas() const
{
    QStringList r;
    for (const auto& c : f->modelo()->columnas()) r << c.campo;
    return r;
}

QStringList PruebaLista::visibles() const
{
    QStringList r;
    const auto& cols = f->modelo()->columnas();
    for (int c = 0; c < int(cols.size()); ++c)
        if (f->estaVisibleColumna(c)) r << cols[size_t(c)].campo;
    return r;
}

void PruebaLista::teclear(const QString& caption, const QString& texto)
{
    QLineEdit* e = f->celdaFiltro(caption);
    // A missing cell fails the test but returns only from this helper, so the caller carries on
    // with nothing typed.
    ASSERT_NE(e, nullptr) << caption.toStdString();
    f->activarFiltro(f->modelo()->indiceColumna(caption));
    e->setText(texto);
}

void PruebaLista::tecla(int key, Qt::KeyboardModifiers mods)
{
    QTest::keyClick(f->lista(), Qt::Key(key), mods);
}

// The cell text must match exactly; the first such row wins, and -1 means none.
int PruebaLista::filaDe(const QString& caption, const QString& texto) const
{
    const int c = f->modelo()->indiceColumna(caption);
    for (int r = 0; r < f->filas(); ++r)
        if (f->textoCelda(r, c) == texto) return r;
    return -1;
}

} // namespace prueba

namespace prueba {
void PruebaLista::ponerFila(const QString& texto)
{
    // Hidden columns are searched too and the first matching row wins, so the text should be
    // unique in the list.
    for (int r = 0; r < f->filas(); ++r)
        for (int c = 0; c < int(f->modelo()->columnas().size()); ++c)
            if (f->textoCelda(r, c) == texto) {
                f->dejarFiltro();
                f->ponerFilaActual(r);
                return;
            }
    ADD_FAILURE() << "no row reads " << texto.toStdString();
}
} // namespace prueba
