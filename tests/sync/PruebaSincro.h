/*
 * Makes synchronisation files in memory and a database to import them into. Plain lines become
 * bytes in ArchivoDe(), Leer() parses those against the settings from Sitio(), and importar()
 * passes the result on to the database import. The row helpers insert with ids chosen by the test,
 * and products rely on the family, brand and supplier that SetUp() adds.
 */
#pragma once
// The synchronisation tests' fixture: a fresh schema with the default preferences, a small
// catalogue built row by row, and files made from plain lines.

#include "core/Conexion.h"
#include "core/Preferencias.h"
#include "stock/ArchivoTraspaso.h"
#include "support/EsquemaPrueba.h"
#include "support/FilasPrueba.h"
#include "sync/ArchivoSincro.h"
#include "sync/ImportacionSincro.h"

#include <QStringList>

namespace prueba {

/// The bytes of a file whose plain lines are `lineas`.
inline QByteArray ArchivoDe(const QStringList& lineas)
{
    QByteArray b;
    // Each line is converted on its own, so a test can append raw bytes to the result as a further
    // line; an empty list gives an empty array.
    for (const QString& l : lineas) b += zelbo::stock::LineaArchivo(l);
    return b;
}

// The site a file is read for: its header is checked against these two category lists. Passing
// false for `derivados` gives a site where a "Derivados" file is refused.
inline zelbo::sincro::SitioLectura Sitio(bool derivados = true)
{
    zelbo::sincro::SitioLectura s;
    s.categorias = zelbo::sincro::CategoriasSincro(derivados);
    s.categoriasReporte = {QStringLiteral("Salas de Venta"), QStringLiteral("Bodegas")};
    return s;
}

// Throws ErrorLectura when the lines are not a valid file. The default site is built anew on each
// call, so changes a test makes to its own copy do not carry over.
inline zelbo::sincro::ArchivoLeido Leer(const QStringList& lineas, const zelbo::sincro::SitioLectura& s = Sitio())
{
    return zelbo::sincro::LeerSincro(ArchivoDe(lineas), s);
}

class PruebaSincro : public PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        // A fatal failure or a skip in the base SetUp() only returns from that function, so it
        // must be checked here before any row is inserted.
        if (HasFatalFailure() || IsSkipped()) return;
        zelbo::PreferenciasPorOmision();
        familia(1, QStringLiteral("Bebidas"));
        marca(1, QStringLiteral("Sol"));
        proveedor(1, QStringLiteral("Distribuidora"));
    }
    void TearDown() override
    {
        // Puts the defaults back in case the test changed a preference.
        zelbo::PreferenciasPorOmision();
        PruebaEsquema::TearDown();
    }

    static void familia(int id, const QString& n)
    {
        zelbo::EjecutarSql(QStringLiteral("INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (?, ?, 1)"), {id, n});
    }
    static void marca(int id, const QString& n)
    {
        zelbo::EjecutarSql(QStringLiteral("INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (?, ?, 1)"), {id, n});
    }
    static void proveedor(int id, const QString& n)
    {
        zelbo::EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Direccion, Tel, Contacto, Estado) "
                                          "VALUES (?, 'P', ?, 'Dir', 'Tel', 'Con', 1)"),
                           {id, n});
    }
    // Family, brand and supplier are fixed at 1, the rows SetUp() inserts. The cost comes as text
    // and goes straight to Dinero, so "2.5" never passes through a binary floating-point literal.
    static void producto(int id, const QString& codigo, const QString& nombre, const char* costo = "5", int tipo = 1,
                         const QString& codBar = QString())
    {
        zelbo::EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, "
                                          "Descripcion, Costo, UBase, Estado, CodBar, Valor1, IdProveedor) "
                                          "VALUES (?, ?, 1, 1, 1, ?, ?, 'desc', ?, 1, 1, ?, '0', 1)"),
                           {id, tipo, codigo, nombre, zelbo::Dinero::desdeTexto(QString::fromUtf8(costo)).aVariant(), codBar});
    }
    // `proSer` holds the product's id when `tipo` is 1. `tipoC` is last in the parameter list so
    // that it can default to 1, but it is bound fifth, in the order of the columns.
    static void precio(int id, int tipo, int proSer, int derivado, const QString& nombre, const char* monto, int tipoP, int pred,
                       int tipoC = 1)
    {
        zelbo::EjecutarSql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, "
                                          "TipoP, CMinima, Pred, Estado, TipoPago) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 1, 0)"),
                           {id, tipo, proSer, derivado, tipoC, nombre, zelbo::Dinero::desdeTexto(QString::fromUtf8(monto)).aVariant(), tipoP,
                            pred});
    }
    // Reading comes first, so a malformed file throws before the import starts. The file is read
    // for the default site, with derived units allowed.
    static zelbo::sincro::ResultadoImportacion importar(const QStringList& lineas, bool colCombo = false)
    {
        zelbo::sincro::OpcionesImportacion o;
        o.blColCombo = colCombo;
        return zelbo::sincro::ImportarArchivo(Leer(lineas), o);
    }
};

} // namespace prueba
