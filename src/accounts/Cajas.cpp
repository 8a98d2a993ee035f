/*
 * Checks, stores and deletes cash registers, and ties this workstation to the register it saves.
 * ValidarCaja comes first: it cleans the name and works out `nuevaSerie`, which GuardarCaja then
 * needs to decide whether the register gets a new invoice document type. The database part of a
 * save is one transaction; the registry values and the global variables are touched after its
 * commit. Deleting hands back database errors as text instead of throwing.
 */
#include "accounts/Cajas.h"

#include "core/Conexion.h"
#include "core/Dinero.h"
#include "core/Globales.h"
#include "core/Registro.h"
#include "posting/PosteoSql.h"

#include <QSqlQuery>

namespace zelbo::caja {

using namespace posteo;

namespace {

QString serie(int idResolucion)
{
    return ValorSql(QStringLiteral("SELECT Serie FROM Resoluciones WHERE IdResolucion = ?"), {idResolucion}).toString();
}

/// The highest sale number issued under the range; numbers that are not plain digits are
/// not sale numbers of the range and are skipped.
qint64 mayorNumeroVendido(int idResolucion)
{
    qint64 mayor = 0;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT NDoc FROM VWVentasRes WHERE IdResolucion = ?"), {idResolucion});
    while (q.next()) {
        bool ok = false;
        const qint64 n = q.value(0).toString().trimmed().toLongLong(&ok);
        if (ok) mayor = std::max(mayor, n);
    }
    return mayor;
}

/// The register's own invoice type takes the register's name (and a new range's series): a
/// second type named just "Factura" would stand beside the shop's own in every list.
QString nombreFactura(const DatosCaja& d, bool nuevaSerie)
{
    // For a register "Norte" the names tried are "Factura Norte", "Factura Norte 2", "Factura
    // Norte 3" and so on, until one is free in DocumentosRg. A new range with an empty series adds
    // no "Serie" part.
    QString base = QStringLiteral("Factura ") + d.nombre;
    if (nuevaSerie && !serie(d.idResolucion).isEmpty()) base += QStringLiteral(" Serie ") + serie(d.idResolucion);
    QString nombre = base;
    for (int n = 2; ValorSql(QStringLiteral("SELECT 1 FROM DocumentosRg WHERE Documento = ?"), {nombre}).isValid(); ++n) {
        // Bounds the search: the name ending in 1000 is the last one tried before the save is
        // refused.
        if (n > 1000) Rechazar(QStringLiteral("Ya existen demasiados documentos llamados %1.").arg(base));
        nombre = base + QLatin1Char(' ') + QString::number(n);
    }
    return nombre;
}

} // namespace

FallaCaja ValidarCaja(DatosCaja& d, bool& nuevaSerie)
{
    nuevaSerie = false;
    // The apostrophe is replaced and the blanks cut in the caller's data, so the name compared
    // below is the same one GuardarCaja stores.
    d.nombre = d.nombre.replace(QLatin1Char('\''), QStringLiteral("´")).trimmed();
    FallaCaja f;
    if (d.nombre.isEmpty()) {
        f.mensaje = QStringLiteral("Nombre de la Caja");
        f.estilo = 32;
        f.foco = QStringLiteral("txtCaja");
        return f;
    }
    // Excluding its own key lets a register keep its name; a new one has key 0 and is compared
    // with the stored ones.
    if (ValorSql(QStringLiteral("SELECT 1 FROM Cajas WHERE Caja = ? AND IdCaja <> ?"), {d.nombre, d.idCaja}).isValid()) {
        f.mensaje = QStringLiteral("Ya existe la Descripción\r") + d.nombre;
        return f;
    }
    if (!d.facturas) return {};
    if (d.idResolucion <= 0) {
        f.mensaje = QStringLiteral("Elija una Resolución de Facturas");
        return f;
    }
    if (ValorSql(QStringLiteral("SELECT 1 FROM Cajas WHERE IdResolucion = ? AND IdCaja <> ?"), {d.idResolucion, d.idCaja}).isValid()) {
        f.mensaje = QStringLiteral("La Resolución ya está asignada \r\na otra Caja.");
        return f;
    }
    // An unchanged range, or a register that had none, needs no further check, and `nuevaSerie`
    // stays false.
    if (d.idResolucion == d.resolucionActual || d.resolucionActual <= 0) return {};
    const qint64 vendido = mayorNumeroVendido(d.resolucionActual);
    const qint64 al = ValorSql(QStringLiteral("SELECT Al FROM Resoluciones WHERE IdResolucion = ?"), {d.resolucionActual}).toLongLong();
    // A range in use must be used up before it is left: with `Al` 500, a highest sale of 320
    // refuses the change and 500 allows it. A range without sales can be left freely.
    if (vendido > 0 && vendido < al) {
        f.mensaje = QStringLiteral("No se puede cambiar la resolución\r\nporque el rango actual no ha concluido.");
        f.estilo = 64;
        f.titulo.clear();
        f.volverResolucion = true;
        return f;
    }
    // Two ranges of the same series keep the same invoice document type; a different series calls
    // for another.
    nuevaSerie = serie(d.idResolucion) != serie(d.resolucionActual);
    return {};
}

int GuardarCaja(const DatosCaja& d, bool nuevaSerie)
{
    Transaccion tx;
    int id = d.idCaja;
    QString descripcion;
    if (id == 0) {
        // A new register starts with balance 0, no range and `DocVenta` 0; that 0 makes the
        // invoice step below create its document type.
        id = Insertar(QStringLiteral("Cajas(IdCaja,IdPVenta,Caja,Balance,Estado,IdResolucion,DocVenta)"), QStringLiteral("IdCaja"),
                      {d.idPVenta, d.nombre, 0, 1, QVariant(), 0});
        descripcion = QStringLiteral("Creación de la Caja ");
    } else {
        Ejecutar(QStringLiteral("UPDATE Cajas SET Caja = ?, IdPVenta = ? WHERE IdCaja = ?"), {d.nombre, d.idPVenta, id});
        descripcion = QStringLiteral("Actualización de la Caja ");
    }
    int docVenta = 0;
    if (d.facturas) {
        docVenta = ValorSql(QStringLiteral("SELECT DocVenta FROM Cajas WHERE IdCaja = ?"), {id}).toInt();
        // An existing document type is kept across saves, so repeated saves do not pile up types;
        // it is replaced when the series changes.
        if (docVenta == 0 || nuevaSerie) {
            docVenta = Insertar(QStringLiteral("DocumentosRg(IdDocRg,NDoc,Documento,TipoD,NAuto)"), QStringLiteral("IdDocRg"),
                                {1, nombreFactura(d, nuevaSerie), 7, 0});
            Ejecutar(QStringLiteral("UPDATE Cajas SET DocVenta = ? WHERE IdCaja = ?"), {docVenta, id});
        }
        Ejecutar(QStringLiteral("UPDATE Cajas SET IdResolucion = ? WHERE IdCaja = ?"), {d.idResolucion, id});
    } else {
        // `DocVenta` is left in the row, so a register that issues invoices again later finds its
        // document type.
        Ejecutar(QStringLiteral("UPDATE Cajas SET IdResolucion = NULL WHERE IdCaja = ?"), {id});
    }
    // Logged before the commit, so the log row and the register are stored together.
    RegistrarMovimiento(QStringLiteral("25"), descripcion + d.nombre, id);
    tx.confirmar();

    // The workstation follows the register only once the register is stored.
    const QString seccion1 = QStringLiteral("Zelbo\\QK");
    // Both values are removed first; a register without invoices therefore leaves no earlier
    // register or sale document on this workstation.
    BorrarValorRegistro(RaizRegistro::Maquina, QString::fromLatin1(Registro::kRaiz), seccion1, QStringLiteral("Caja"));
    BorrarValorRegistro(RaizRegistro::Maquina, QString::fromLatin1(Registro::kRaiz), seccion1, QStringLiteral("DocVenta"));
    if (d.facturas) {
        GuardarRegistro(QStringLiteral("DocVenta"), QString::number(docVenta), 1);
        GuardarRegistro(QStringLiteral("Caja"), QString::number(id), 1);
    }
    blCashDrawerPOS = d.gavetaPOS;
    blCashDrawerGen = d.gavetaGen;
    blImpresoraPOS = d.impresoraPOS;
    blImpresoraGen = d.impresoraGen;
    const auto uno = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    GuardarRegistro(QStringLiteral("IMPRESORAPOS"), uno(d.impresoraPOS), 2);
    GuardarRegistro(QStringLiteral("IMPRESORAGEN"), uno(d.impresoraGen), 2);
    GuardarRegistro(QStringLiteral("CASHDRAWERPOS"), uno(d.gavetaPOS), 2);
    GuardarRegistro(QStringLiteral("CASHDRAWERGEN"), uno(d.gavetaGen), 2);
    // The globals are read back from the registry after the writes above, so the running program
    // works with the stored values.
    inCaja = LeerRegistro(QStringLiteral("Caja"), 1).toInt();
    lnDocVenta = LeerRegistro(QStringLiteral("DocVenta"), 1).toLong();
    return id;
}

QString EliminarCaja(int idCaja, const QString& nombre)
{
    try {
        // The check, the deletion and the log row share one transaction; a refusal leaves before
        // anything is written.
        Transaccion tx;
        // No foreign key guards a register: its movements and money would be left orphaned.
        if (ValorSql(QStringLiteral("SELECT 1 FROM MovCaja WHERE IdCaja = ?"), {idCaja}).isValid()
            || !Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = ?"), {idCaja})).esCero())
            return QStringLiteral("La caja tiene movimientos o saldo: no se puede eliminar.");
        Ejecutar(QStringLiteral("DELETE FROM Cajas WHERE IdCaja = ?"), {idCaja});
        // The row is gone, so the log carries 0 as key and the name in its text tells which
        // register it was.
        RegistrarMovimiento(QStringLiteral("25"), QStringLiteral("Eliminación de Caja ") + nombre, 0);
        tx.confirmar();
    } catch (const ErrorBaseDatos& e) {
        return e.descripcion;
    }
    return QString();
}

} // namespace zelbo::caja
