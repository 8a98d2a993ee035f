/*
 * Reads sellers for the screen, checks what was typed, and writes or deletes a seller together
 * with the client, truck and cash-box rows tied to him by his negated key. ValidarVendedor
 * normalizes DatosVendedor in place, so it belongs before GuardarVendedor, which stores those same
 * fields. The save and the deletion each hold one Transaccion, and the route helpers work inside
 * it, so a refusal at a late step also undoes the earlier ones. historialRutero is the gate shared
 * by both ways of losing the route rows: unticking the mark and deleting the seller.
 */
#include "route/Vendedores.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "posting/PosteoSql.h"
#include "posting/Unicidad.h"
#include "route/PuntosVenta.h"
#include "schema/Codigos.h"

#include <QSqlQuery>

namespace zelbo::ruta {

using namespace posteo;

namespace {

const QString kTituloVendedor = QStringLiteral("Vendedor");

// Builds the SQL expression for a full name. In SQL a NULL joined with || makes the whole text
// NULL, so each part is coalesced first. With "S" it yields S.Nombres and S.Apellidos, which a
// join of two tables with those columns needs to stay unambiguous.
QString nombreCompleto(const QString& tabla = QString())
{
    const QString p = tabla.isEmpty() ? QString() : tabla + QLatin1Char('.');
    return QStringLiteral("(COALESCE(%1Nombres, '') || ' ' || COALESCE(%1Apellidos, ''))").arg(p);
}

// The condition is pasted into the SQL, so callers pass fixed text and bind their values. It is
// followed by AND, so a condition with a top-level OR would need its own parentheses. Keys of 0 or
// below are left out, which keeps the route sellers' own accounts from being offered as clients.
QVector<ClienteLista> leerClientes(const QString& condicion, const QVariantList& valores)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdCliente, ") + nombreCompleto() + QStringLiteral(" FROM Clientes WHERE ")
                                  + condicion + QStringLiteral(" AND IdCliente > 0 ORDER BY ")
                                  + Dialecto::ordenTexto(QStringLiteral("Apellidos")) + QStringLiteral(", IdCliente"),
                              valores);
    QVector<ClienteLista> r;
    while (q.next()) r.append({q.value(0).toInt(), q.value(1).toString()});
    return r;
}

// Existence test: no row gives an invalid variant. Callers select the constant 1, so a NULL column
// cannot blur the answer.
bool hayFila(const QString& sql, const QVariantList& valores) { return Valor(sql, valores).isValid(); }

const QString kCodigoExiste = QStringLiteral("El Código ya existe. ");

// The seller-code dialog finds the seller by code among all sellers: route sellers' codes count too.
bool codigoOcupado(const QString& codigo, int idVendedor)
{
    // A blank code is never taken, so several sellers can go without one. The comparison uses the
    // trimmed code, the same form GuardarVendedor stores. Passing 0 as the seller leaves no stored
    // positive key out of the search.
    return !codigo.trimmed().isEmpty()
           && hayFila(QStringLiteral("SELECT 1 FROM Vendedores WHERE Codigo = ? AND IdVendedor <> ?"), {codigo.trimmed(), idVendedor});
}

QVariant nuloSiCero(int v) { return v == 0 ? QVariant() : QVariant(v); }

// The three rows of route seller N: made when missing (an account lost while the truck and box
// remain gets only what is missing), renamed when present.
void guardarRutero(const DatosVendedor& d)
{
    const int n = d.idVendedor;
    // Unlimited credit is stored as NULL, which LeerCuentaRutero reads back as an empty limit; a
    // limit of 0 remains a real limit.
    const QVariant limite = d.creditoIlimitado ? QVariant() : d.limite.redondeado(2).aVariant();
    // Text that is not a whole number becomes 0 days here, since toInt gives 0 when it cannot
    // convert.
    const int dias = d.nDias.toInt();
    if (!hayFila(QStringLiteral("SELECT 1 FROM Clientes WHERE IdCliente = ?"), {-n})) {
        Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Direccion, Nit, Tel, Estado, CreditoMax, NDias) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?)"),
                 {-n, d.idTipoC, d.nombresC, d.apellidosC, d.direccionC, d.nitC, d.telC, limite, dias});
    } else {
        // Estado is left out of the update, so an account that was disabled stays so when the
        // seller is saved again.
        Ejecutar(QStringLiteral("UPDATE Clientes SET Nombres = ?, Apellidos = ?, IdTipoC = ?, Direccion = ?, Nit = ?, Tel = ?, "
                                "CreditoMax = ?, NDias = ? WHERE IdCliente = ?"),
                 {d.nombresC, d.apellidosC, d.idTipoC, d.direccionC, d.nitC, d.telC, limite, dias, -n});
    }
    const QString nombre = d.nombres + QLatin1Char(' ') + d.apellidos;
    // MIN returns one row even when there is no truck, with NULL in it. That is why the test below
    // asks for null and not for a missing row.
    QVariant pv = Valor(QStringLiteral("SELECT MIN(IdPVenta) FROM PVentas WHERE TipoPv = ?"), {-n});
    if (pv.isNull()) {
        // The truck gets an ordinary free key and is tied to the seller by TipoPv alone: seller 7
        // may have truck key 4 with TipoPv -7. ClaveLibrePVenta locks PVentas, so this must run
        // inside the caller's transaction.
        pv = Insertar(QStringLiteral("PVentas(IdPVenta,PVenta,TipoPv,Estado)"), QStringLiteral("IdPVenta"), {nombre, -n, 1}, ClaveLibrePVenta());
    } else {
        Ejecutar(QStringLiteral("UPDATE PVentas SET PVenta = ? WHERE TipoPv = ?"), {nombre, -n});
    }
    // The box comes after the truck because a new box stores the truck's key. An existing box only
    // changes its name; its balance and point of sale stay as they are.
    if (!hayFila(QStringLiteral("SELECT 1 FROM Cajas WHERE IdCaja = ?"), {-n})) {
        Ejecutar(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (?, ?, ?, 0, 1)"),
                 {-n, pv.toInt(), nombre});
    } else {
        Ejecutar(QStringLiteral("UPDATE Cajas SET Caja = ? WHERE IdCaja = ?"), {nombre, -n});
    }
}

// What route seller N's truck, box and account have recorded: removing them would leave that
// history without its rows, and a new point of sale could take the truck's key.
QStringList historialRutero(int n)
{
    // Each kind of history found adds one word, and callers join the words into their message. An
    // empty list means the route rows may go. The truck is found through PVentas, so this has to
    // run before its row is deleted.
    QStringList r;
    // Sales count from both sides: those billed to his account -N and those made from his truck to
    // anyone.
    if (hayFila(QStringLiteral("SELECT 1 FROM Ventas WHERE IdCliente = ?"), {-n})
        || hayFila(QStringLiteral("SELECT 1 FROM Ventas JOIN PVentas ON PVentas.IdPVenta = Ventas.IdPVenta WHERE PVentas.TipoPv = ?"), {-n}))
        r << QStringLiteral("ventas");
    if (hayFila(QStringLiteral("SELECT 1 FROM CuadreVendedores WHERE IdVendedor = ?"), {n})) r << QStringLiteral("cuadres");
    // Any stock movement blocks, but a stock row counts only while its quantity is not zero, so an
    // emptied truck with no movements passes.
    if (hayFila(QStringLiteral("SELECT 1 FROM MovPVenta JOIN PVentas ON PVentas.IdPVenta = MovPVenta.IdPVenta WHERE PVentas.TipoPv = ?"), {-n})
        || hayFila(QStringLiteral("SELECT 1 FROM ExistenciaPVenta JOIN PVentas ON PVentas.IdPVenta = ExistenciaPVenta.IdPVenta "
                                 "WHERE PVentas.TipoPv = ? AND ExistenciaPVenta.Existencia <> 0"),
                  {-n}))
        r << QStringLiteral("existencias");
    if (hayFila(QStringLiteral("SELECT 1 FROM MovCaja WHERE IdCaja = ?"), {-n})
        || hayFila(QStringLiteral("SELECT 1 FROM Cajas WHERE IdCaja = ? AND Balance <> 0"), {-n}))
        r << QStringLiteral("movimientos de caja");
    // A receivable counts even when fully paid, as no balance is asked for. Credit notes are
    // matched by key and by the two client types together, so a note of another type with the same
    // Id does not count.
    if (hayFila(QStringLiteral("SELECT 1 FROM CuentasC WHERE IdCliente = ?"), {-n})
        || hayFila(QStringLiteral("SELECT 1 FROM NotasCredito WHERE Id = ? AND Tipo IN (?, ?)"),
                  {-n, codigos::TiposNota::Cliente, codigos::TiposNota::SaldoCliente}))
        r << QStringLiteral("cuentas por cobrar");
    return r;
}

// Runs on each save of a seller without the route mark while route sellers are in use. For one who
// never had a truck the history is normally empty and the deletions match no rows.
void quitarRutero(const DatosVendedor& d)
{
    const int n = d.idVendedor;
    const QStringList pendientes = historialRutero(n);
    if (!pendientes.isEmpty())
        Rechazar(QStringLiteral("El Rutero ") + d.nombres + QLatin1Char(' ') + d.apellidos + QStringLiteral(" tiene ")
                 + pendientes.join(QStringLiteral(", ")) + QStringLiteral(".\r\nNo se puede quitar la marca de Rutero."));
    Ejecutar(QStringLiteral("DELETE FROM Clientes WHERE IdCliente = ?"), {-n});
    Ejecutar(QStringLiteral("DELETE FROM Cajas WHERE IdCaja = ?"), {-n});
    // Stock rows at zero do not stop this deletion. If they remain, ClaveLibrePVenta still skips
    // the truck's key because they name it.
    Ejecutar(QStringLiteral("DELETE FROM PVentas WHERE TipoPv = ?"), {-n});
}

} // namespace

std::optional<VendedorLeido> LeerVendedor(int idVendedor)
{
    // The supervisor is another row of Vendedores, joined through IdRuta. The CASE keeps a missing
    // supervisor NULL; without it the coalesced name would come back as a single blank. The last
    // column counts the seller's point of sale, 0 when it no longer exists.
    QSqlQuery q = EjecutarSql(
        QStringLiteral("SELECT V.IdVendedor, V.Nombres, V.Apellidos, V.Comision, V.IdPVenta, V.Estado, V.IdComision, V.Codigo, "
                       "V.IdUsuario, V.IdRuta, CASE WHEN S.IdVendedor IS NULL THEN NULL ELSE ")
            + nombreCompleto(QStringLiteral("S"))
            + QStringLiteral(" END, (SELECT COUNT(*) FROM PVentas WHERE PVentas.IdPVenta = V.IdPVenta) "
                             "FROM Vendedores V LEFT JOIN Vendedores S ON S.IdVendedor = V.IdRuta WHERE V.IdVendedor = ?"),
        {idVendedor});
    if (!q.next()) return std::nullopt;
    VendedorLeido v;
    v.idVendedor = q.value(0).toInt();
    v.nombres = q.value(1).toString();
    v.apellidos = q.value(2).toString();
    v.comision = q.value(3).toDouble();
    // A seller pointing to point of sale 5 after its row is gone gets a count of 0 and is read as
    // 0, so the screen is not given a key it cannot find.
    v.idPVenta = q.value(11).toInt() > 0 ? q.value(4).toInt() : 0;
    v.habilitado = q.value(5).isNull() || q.value(5).toInt() != 0;
    v.idComision = q.value(6).toInt();
    v.codigo = q.value(7).toString();
    if (!q.value(8).isNull()) v.idUsuario = q.value(8).toInt();
    v.idRuta = q.value(9).toInt();
    v.supervisor = q.value(10).toString();
    return v;
}

std::optional<CuentaRutero> LeerCuentaRutero(int idVendedor)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Nombres, Apellidos, Direccion, Nit, Tel, Cliente, IdTipoC, NDias, CreditoMax "
                                             "FROM VWClientes WHERE IdCliente = ?"),
                              {-idVendedor});
    if (!q.next()) return std::nullopt;
    CuentaRutero c;
    c.nombres = q.value(0).toString();
    c.apellidos = q.value(1).toString();
    c.direccion = q.value(2).toString();
    c.nit = q.value(3).toString();
    c.tel = q.value(4).toString();
    c.tipo = q.value(5).toString();
    c.idTipoC = q.value(6).toInt();
    c.nDias = q.value(7).toInt();
    if (!q.value(8).isNull()) c.creditoMax = Dinero::desdeVariant(q.value(8)).redondeado(4);
    return c;
}

bool TieneClientesAsignados(int idVendedor)
{
    return hayFila(QStringLiteral("SELECT 1 FROM VendedoresClientes WHERE IdVendedor = ?"), {idVendedor});
}

QVector<ClienteLista> ClientesDisponibles()
{
    // NOT EXISTS keeps working if an assignment row has a NULL client; NOT IN would then return no
    // clients at all.
    return leerClientes(QStringLiteral("NOT EXISTS (SELECT 1 FROM VendedoresClientes WHERE VendedoresClientes.IdCliente = Clientes.IdCliente)"),
                    {});
}

QVector<ClienteLista> ClientesAsignados(int idVendedor)
{
    return leerClientes(QStringLiteral("IdCliente IN (SELECT IdCliente FROM VendedoresClientes WHERE IdVendedor = ?)"), {idVendedor});
}

bool TieneSaldoPorCobrar(int idCliente)
{
    // Each receivable is judged alone and the limit is exclusive: a balance of 0.02 counts, while
    // two of 0.01 do not add up to a debt.
    return hayFila(QStringLiteral("SELECT 1 FROM CuentasC WHERE IdCliente = ? AND Saldo > 0.01"), {idCliente});
}

Falla ValidarVendedor(DatosVendedor& d, bool ruteros)
{
    // These replacements come before the checks and change the caller's data, so what is checked
    // is also what gets saved.
    for (QString* t : {&d.nombres, &d.apellidos, &d.nombresC, &d.apellidosC, &d.nitC, &d.telC, &d.direccionC}) t->replace(QLatin1Char('\''), QStringLiteral("´"));
    if (d.nDias.trimmed().isEmpty()) d.nDias = QStringLiteral("0");
    if (d.idTipoC < 1) d.idTipoC = 1;
    // No tax number of the final consumer: "C/F" names that one client, and a second client
    // holding it would stand in for him.
    d.nitC = d.nitC.trimmed();
    // The trim above comes first so that " c/f " is recognized too, in either case and with or
    // without the slash.
    if (d.nitC.isNull() || d.nitC.compare(QLatin1String("C/F"), Qt::CaseInsensitive) == 0
        || d.nitC.compare(QLatin1String("CF"), Qt::CaseInsensitive) == 0)
        d.nitC = QStringLiteral("");
    if (d.telC.trimmed().isEmpty()) d.telC = QStringLiteral("---");
    if (d.direccionC.trimmed().isEmpty()) d.direccionC = QStringLiteral("Ciudad");

    // The first failing check wins. The fields set here serve the three questions about missing
    // data; the code check replaces the style and clears the title. A default Falla at the end
    // means the data passed.
    Falla f;
    f.estilo = Estilo::Pregunta;
    f.titulo = kTituloVendedor;
    if (d.nombres.trimmed().isEmpty()) {
        f.mensaje = QStringLiteral("¿Nombres del Vendedor?");
        f.tab = 0;
        f.foco = QStringLiteral("txtNombres");
        return f;
    }
    if (d.apellidos.trimmed().isEmpty()) {
        f.mensaje = QStringLiteral("¿Apellidos del Vendedor?");
        f.tab = 0;
        f.foco = QStringLiteral("txtApellidos");
        return f;
    }
    // Billing data is asked for only when the route mark is ticked and route sellers are in use,
    // the same two conditions under which GuardarVendedor writes the account.
    if (d.rutero && ruteros && (d.apellidosC.trimmed().isEmpty() || d.nombresC.trimmed().isEmpty())) {
        f.mensaje = QStringLiteral("¿Datos de Facturación?");
        f.tab = 2;
        f.foco = QStringLiteral("txtNombresC");
        return f;
    }
    if (codigoOcupado(d.codigo, d.idVendedor)) {
        f.mensaje = kCodigoExiste;
        f.estilo = Estilo::Exclamacion;
        f.titulo.clear();
        f.foco = QStringLiteral("txtCodigo");
        return f;
    }
    return {};
}

int GuardarVendedor(DatosVendedor& d, bool ruteros, bool planes)
{
    Transaccion tx;
    // No code is stored as NULL, not as empty text, because a unique index lets many NULLs coexist
    // but would reject a second empty text.
    const QVariant codigo = d.codigo.trimmed().isEmpty() ? QVariant() : QVariant(d.codigo.trimmed());
    const QVariant usuario = nuloSiCero(d.idUsuario);
    const int estado = d.habilitado ? 1 : 0;
    QString texto;
    // Checked again here: another station may have stored the code since the screen's check; one
    // storing it at this very moment meets the code's unique index.
    auto revisar = [&d] { return codigoOcupado(d.codigo, d.nuevo ? 0 : d.idVendedor) ? kCodigoExiste : QString(); };
    if (const QString r = revisar(); !r.isEmpty()) Rechazar(r);
    // The write works by reference: it leaves the new key in d.idVendedor and the log wording in
    // texto, and the steps after it depend on both.
    EscribirUnico([&] {
    if (d.nuevo) {
        // The first seller of an empty table is number 2.
        const int clave = Valor(QStringLiteral("SELECT MAX(IdVendedor) FROM Vendedores"), {}).toInt() == 0 ? 2 : 0;
        // With plans on, a new seller stores the plan and a commission of 0; with plans off he
        // stores the percentage and no plan column is written.
        if (planes)
            d.idVendedor = Insertar(QStringLiteral("Vendedores(IdVendedor,Nombres,Apellidos,Comision,IdPVenta,Estado,IdComision,Codigo,IdUsuario)"),
                                    QStringLiteral("IdVendedor"), {d.nombres, d.apellidos, 0, d.idPVenta, estado, d.idComision, codigo, usuario},
                                    clave);
        else
            d.idVendedor = Insertar(QStringLiteral("Vendedores(IdVendedor,Nombres,Apellidos,Comision,IdPVenta,Estado,Codigo,IdUsuario)"),
                                    QStringLiteral("IdVendedor"), {d.nombres, d.apellidos, d.comision, d.idPVenta, estado, codigo, usuario},
                                    clave);
        texto = QStringLiteral("Creación de Vendedor ");
    } else {
        // Trimmed in d itself, so the truck, the box and the log line written further down carry
        // the same name as the seller's row.
        d.nombres = d.nombres.trimmed();
        d.apellidos = d.apellidos.trimmed();
        // Each form leaves the other mode's column alone: with plans on the stored percentage
        // survives, with plans off the stored plan does.
        const int filas =
            planes ? Ejecutar(QStringLiteral("UPDATE Vendedores SET Nombres = ?, Apellidos = ?, IdPVenta = ?, Estado = ?, IdComision = ?, "
                                             "Codigo = ?, IdUsuario = ? WHERE IdVendedor = ?"),
                              {d.nombres, d.apellidos, d.idPVenta, estado, d.idComision, codigo, usuario, d.idVendedor})
                   : Ejecutar(QStringLiteral("UPDATE Vendedores SET Nombres = ?, Apellidos = ?, Comision = ?, IdPVenta = ?, Estado = ?, "
                                             "Codigo = ?, IdUsuario = ? WHERE IdVendedor = ?"),
                              {d.nombres, d.apellidos, d.comision, d.idPVenta, estado, codigo, usuario, d.idVendedor});
        // No row matched, so the seller was deleted after the screen read him; the refusal ends
        // the transaction before any route row is made for him.
        if (filas != 1) Rechazar(QStringLiteral("El Vendedor ya no existe."));
        texto = QStringLiteral("Actualización de Vendedor ");
    }
    }, revisar);
    // Written apart because neither insert nor update above includes the supervisor. Here the key
    // is known in both cases.
    Ejecutar(QStringLiteral("UPDATE Vendedores SET IdRuta = ? WHERE IdVendedor = ?"), {d.idRuta, d.idVendedor});
    // Must follow the insert, as the route rows take their keys from the seller's: new seller 12
    // gets account -12 and box -12. While route sellers are not in use, existing route rows are
    // left untouched.
    if (ruteros) {
        if (d.rutero) guardarRutero(d);
        else quitarRutero(d);
    }
    // The assignments are replaced whole: all of his are cleared, then the list is stored again. A
    // seller saved without the route mark ends with none.
    Ejecutar(QStringLiteral("DELETE FROM VendedoresClientes WHERE IdVendedor = ?"), {d.idVendedor});
    if (d.rutero) {
        for (int idCliente : d.clientes) {
            // The list was read when the screen filled it: another station may have assigned the client since.
            const QVariant otro = Valor(QStringLiteral("SELECT ") + nombreCompleto(QStringLiteral("Clientes"))
                                            + QStringLiteral(" FROM VendedoresClientes JOIN Clientes ON Clientes.IdCliente = VendedoresClientes.IdCliente "
                                                             "WHERE VendedoresClientes.IdCliente = ? AND VendedoresClientes.IdVendedor <> ?"),
                                        {idCliente, d.idVendedor});
            // One client taken by somebody else refuses the whole save, including the seller's row
            // and the assignments already inserted in this loop.
            if (otro.isValid()) Rechazar(QStringLiteral("El Cliente ") + otro.toString() + QStringLiteral("\r\nya está asignado a otro Vendedor."));
            Ejecutar(QStringLiteral("INSERT INTO VendedoresClientes (IdVendedor, IdCliente) VALUES (?, ?)"), {d.idVendedor, idCliente});
        }
    }
    RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::Clientes), texto + d.nombres + QLatin1Char(' ') + d.apellidos,
                        d.idVendedor);
    tx.confirmar();
    return d.idVendedor;
}

QString EliminarVendedor(int idVendedor, const QString& nombres, const QString& apellidos)
{
    const int n = idVendedor;
    try {
        Transaccion tx;
        // No foreign key guards a seller: his history would lose its seller, truck, box and account.
        QStringList r = historialRutero(n);
        // This table names the seller by his own positive key, so it also covers a seller without
        // a truck, whom the route checks would miss. The test on the list keeps "ventas" from
        // appearing twice.
        if (hayFila(QStringLiteral("SELECT 1 FROM VentasVendedor WHERE IdVendedor = ?"), {n}) && !r.contains(QStringLiteral("ventas")))
            r.prepend(QStringLiteral("ventas"));
        // Leaving here without confirming is harmless to the data, as only reads have run so far.
        if (!r.isEmpty())
            return QStringLiteral("No se puede eliminar el Vendedor\r\n") + nombres + QLatin1Char(' ') + apellidos
                   + QStringLiteral("\r\nporque tiene ") + r.join(QStringLiteral(", ")) + QLatin1Char('.');
        // The same statements serve sellers with and without a truck; for the latter the deletions
        // by negated key find nothing.
        Ejecutar(QStringLiteral("DELETE FROM Vendedores WHERE IdVendedor = ?"), {n});
        Ejecutar(QStringLiteral("DELETE FROM Clientes WHERE IdCliente = ?"), {-n});
        Ejecutar(QStringLiteral("DELETE FROM Cajas WHERE IdCaja = ?"), {-n});
        Ejecutar(QStringLiteral("DELETE FROM PVentas WHERE TipoPv = ?"), {-n});
        Ejecutar(QStringLiteral("DELETE FROM VendedoresClientes WHERE IdVendedor = ?"), {n});
        // The log line carries the name in its text and 0 as key, since the seller's row is
        // already gone.
        RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::Clientes),
                            QStringLiteral("Eliminación de Vendedor ") + nombres + QLatin1Char(' ') + apellidos, 0);
        tx.confirmar();
    } catch (const ErrorBaseDatos& e) {
        // A database failure reaches the caller as text, through the same return value as a
        // refusal, so any non-empty result means the seller is still there.
        return e.descripcion;
    }
    return QString();
}

} // namespace zelbo::ruta
