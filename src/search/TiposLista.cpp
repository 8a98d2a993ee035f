/*
 * Builds the description of a search list from its kind number: the SQL, its bound values, the
 * search column, the title and, for some kinds, how a new entry is stored. DefinirLista switches
 * on the kind and fills one DefinicionLista, directly or through the helpers above it, which serve
 * kinds that share a query shape or need a long one. The caller's text often packs a search text
 * and a number around a tilde, and LeerTextoNumero takes them apart. Keys, states and document
 * names travel as bound values, while table names and captions are written into the SQL text. The
 * code only describes the query; it does not run it.
 */
#include "search/TiposLista.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "schema/ClasesDocumento.h"

#include <cmath>
#include <limits>

namespace zelbo::lista {

QString TituloServicios() { return QStringLiteral("Servicios                F2: Consultar Precios"); }

QString TituloProductos(bool derivados)
{
    return derivados ? QStringLiteral("Productos y Derivados    F2: Consultar Precios")
                     : QStringLiteral("Productos                F2: Consultar Precios");
}

// Splits at the first tilde, so the search text itself cannot hold one: "tor~15" gives {"tor",
// 15}. The number is rounded before the range check, with halves going to the even neighbour in
// the default rounding mode, so 2.5 becomes 2 and 3.5 becomes 4. A bits value of 16 selects the
// 16-bit range; any other value means 32 bits.
std::pair<QString, int> LeerTextoNumero(const QString& texto, int bits)
{
    const qsizetype p = texto.indexOf(QLatin1Char('~'));
    if (p < 0) throw ErrorTextoLista("Llamada a procedimiento o argumento no válido");
    const double v = std::nearbyint(Val(texto.mid(p + 1)));
    const double max = bits == 16 ? 32767.0 : double(std::numeric_limits<qint32>::max());
    const double min = bits == 16 ? -32768.0 : double(std::numeric_limits<qint32>::min());
    // The range is checked while the number is still a double, because converting an out-of-range
    // double to int is undefined. With 16 bits "x~40000" throws here, with 32 bits it passes.
    if (v > max || v < min) throw ErrorTextoLista("Desbordamiento");
    return {texto.left(p), int(v)};
}

// For texts that are nothing but a key. Unlike LeerTextoNumero it cuts the fraction instead of
// rounding, 12.9 giving 12, and answers 0 for a number beyond 32 bits instead of throwing.
int LeerId(const QString& texto)
{
    const double v = std::trunc(Val(texto));
    if (v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min()) return 0;
    return int(v);
}

// Quotes a caption as an SQL identifier. Inner quotes are doubled, since a single one would end
// the identifier early, and the quoting also keeps capitals and accents that PostgreSQL would
// otherwise fold or reject. The column then comes back under the exact caption, which is what
// columnaBusqueda has to match.
QString Alias(const QString& caption)
{
    QString c = caption;
    c.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + c + QLatin1Char('"');
}

namespace {

// The full name as an SQL expression, usable both as a column and as a sort key. The table prefix
// is needed where a query joins tables that each have Nombres and Apellidos, such as Clientes with
// Vendedores.
QString cliente(const QString& tabla = QString())
{
    const QString p = tabla.isEmpty() ? QString() : tabla + QLatin1Char('.');
    return QStringLiteral("(%1Nombres || ' ' || %1Apellidos)").arg(p);
}

// A union sorted by its "Producto" column: PostgreSQL sorts a union with a collation only from outside.
QString porProducto(const QString& union_)
{
    // The first SELECT of the union names the result columns, so that one must call its text
    // column exactly "Producto" or the outer sort finds nothing to sort by.
    return QStringLiteral("SELECT * FROM (") + union_ + QStringLiteral(") u ORDER BY ")
           + Dialecto::ordenTexto(QStringLiteral("u.\"Producto\""));
}

// Makes the list accept new entries. The table text names the key column first, and valores holds
// one value for each column after it, in the same order, without the key. posTexto is the index in
// valores where the typed text belongs; the null QVariant passed there only holds the place.
void editable(DefinicionLista& d, const QString& tabla, QVariantList valores, int posTexto)
{
    d.tablaNueva = tabla;
    d.valoresNuevos = std::move(valores);
    d.posicionTexto = posTexto;
}

// Open notes of one supplier, for credit and debit notes alike. The table name goes into the SQL
// text because a placeholder cannot stand for an identifier; it must therefore stay a constant of
// the calling code and never come from the user.
void notasProveedor(DefinicionLista& d, const QString& tabla, const QString& texto, const QString& titulo)
{
    d.sql = QStringLiteral(
                "SELECT %1.IdDoc AS \"IdDoc\", %1.NDoc AS \"Número\", Proveedores.Proveedor AS \"Proveedor\", "
                "%1.Monto AS \"Monto\", %1.Liquidado AS \"Liquidado\" FROM %1 INNER JOIN Proveedores "
                "ON %1.Id = Proveedores.IdProveedor WHERE %1.Tipo = 1 AND %1.Estado = 1 AND %1.Id = ? "
                "ORDER BY %1.NDoc")
                .arg(tabla);
    d.parametros = {LeerId(texto)};
    d.columnaBusqueda = QStringLiteral("Número");
    d.titulo = titulo;
    // The text was the supplier's key and not something to look for, so it must not remain as the
    // search text.
    d.textoBusqueda.clear();
}

// The counterpart for clients: Tipo 2 instead of 1, and no filter by owner, so the notes of all
// clients are listed. The caller's text stays in textoBusqueda as the search text. Both arguments
// are put in by one arg call, which replaces each marker in a single pass.
void notasClientes(DefinicionLista& d, const QString& tabla, const QString& titulo)
{
    d.sql = QStringLiteral(
                "SELECT %1.IdDoc AS \"IdDoc\", %1.NDoc AS \"Número\", %2 AS \"Cliente\", %1.Monto AS \"Monto\", "
                "%1.Liquidado AS \"Liquidado\" FROM %1 INNER JOIN Clientes ON %1.Id = Clientes.IdCliente "
                "WHERE %1.Tipo = 2 AND %1.Estado = 1 ORDER BY %1.NDoc")
                .arg(tabla, cliente(QStringLiteral("Clientes")));
    d.columnaBusqueda = QStringLiteral("Número");
    d.titulo = titulo;
}

// Shared by kinds 10 and 53, which differ just in whether services with an Estado other than 1 are
// left out.
void servicios(DefinicionLista& d, bool habilitados)
{
    d.sql = QStringLiteral("SELECT IdServicio AS \"IdServicio\", Codigo AS \"Codigo\", Servicio AS \"Servicio\" "
                           "FROM Servicios%1 ORDER BY %2")
                .arg(habilitados ? QStringLiteral(" WHERE Estado = 1") : QString(), Dialecto::ordenTexto(QStringLiteral("Servicio")));
    d.columnaBusqueda = QStringLiteral("Servicio");
    d.titulo = TituloServicios();
    d.tiposClientes = true;
}

// Kind 26: posted sale movements with a dispatch document.
void envios(DefinicionLista& d)
{
    // The inner joins drop movements without a sale or a document type, while the two left joins
    // keep a movement whose Movimientos or Usuarios row is absent, with an empty user.
    d.sql = QStringLiteral(
        "SELECT MovPVenta.IdMovPV AS \"IdMovPV\", VWVentas.IdVenta AS \"IdVenta\", VWVentas.IdCliente AS \"IdCliente\", "
        "MovPVenta.IdPVenta AS \"IdPVenta\", MovPVenta.IdDocRg AS \"IdDocRg\", MovPVenta.Fecha AS \"Fecha\", "
        "DocumentosRg.Documento AS \"Documento\", MovPVenta.NDoc AS \"Número\", "
        "(VWVentas.Nombres || ' ' || VWVentas.Apellidos) AS \"Cliente\", VWVentas.Valor1 AS \"Observaciones\", "
        "Usuarios.Usuario AS \"Usuario\" FROM MovPVenta INNER JOIN VWVentas ON MovPVenta.IdMov = VWVentas.IdMov "
        "INNER JOIN DocumentosRg ON MovPVenta.IdDocRg = DocumentosRg.IdDocRg "
        "LEFT JOIN Movimientos ON MovPVenta.IdMov = Movimientos.IdLlave "
        "LEFT JOIN Usuarios ON Movimientos.IdUsuario = Usuarios.IdUsuario "
        "WHERE DocumentosRg.TipoD = 4 AND MovPVenta.Estado = 1 AND MovPVenta.Fecha >= ? "
        "ORDER BY ") + Dialecto::ordenTexto(QStringLiteral("DocumentosRg.Documento")) + QStringLiteral(", MovPVenta.NDoc, MovPVenta.Fecha");
    // The SQL has one placeholder, the starting date. Its value stays null here, and posicionFecha
    // records its index in parametros; the two must move together if another placeholder is put
    // before it.
    d.posicionFecha = 0;
    d.parametros = {QVariant()};
    d.diasAtras = 7;
    d.columnaBusqueda = QStringLiteral("Número");
    d.titulo = QStringLiteral("Envios");
}

// Kind 42: service orders, in the variant the caller names.
void ordenesServicio(DefinicionLista& d, const QString& texto)
{
    // Each variant appends its own condition and order to this common start. The text ends in
    // WHERE, so a variant has to begin with a condition, and each needs exactly one placeholder
    // for the date, because parametros is the same for them all.
    const QString inicio = QStringLiteral(
        "SELECT OrdenesServicio.IdOrdenServicio AS \"IdOrdenServicio\", %1 AS \"Cliente\", "
        "DocumentosRg.Documento AS \"Documento\", OrdenesServicio.NDoc AS \"NDoc\", OrdenesServicio.Fecha AS \"Fecha\" "
        "FROM OrdenesServicio INNER JOIN Clientes ON OrdenesServicio.IdCliente = Clientes.IdCliente "
        "INNER JOIN DocumentosRg ON OrdenesServicio.IdDocRg = DocumentosRg.IdDocRg WHERE ")
                               .arg(cliente(QStringLiteral("Clientes")));
    const QString porDocumento = QStringLiteral(" ORDER BY ") + Dialecto::ordenTexto(QStringLiteral("DocumentosRg.Documento"))
                                 + QStringLiteral(", OrdenesServicio.NDoc, \"Cliente\"");
    const QString porFecha = QStringLiteral(
        " ORDER BY OrdenesServicio.Fecha DESC, ") + Dialecto::ordenTexto(QStringLiteral("DocumentosRg.Documento"))
                             + QStringLiteral(", OrdenesServicio.NDoc, \"Cliente\"");
    QString resto;
    // A variant name is a command from the caller and not a search text, so it is cleared first.
    // Only the last branch, where the text matches no variant, puts it back.
    d.textoBusqueda.clear();
    // Orders in state 4 with no sale attached yet. IdVenta 0 stands for no sale here, so an order
    // leaves this variant once it carries a sale key.
    if (texto == QLatin1String("DesdeVenta"))
        resto = QStringLiteral("OrdenesServicio.Estado = 4 AND OrdenesServicio.IdVenta = 0 AND OrdenesServicio.Fecha >= ?") + porDocumento;
    else if (texto == QLatin1String("Garantia"))
        resto = QStringLiteral("OrdenesServicio.Estado >= 4 AND OrdenesServicio.EstadoInterno = 1 AND OrdenesServicio.Fecha >= ?") + porFecha;
    else if (texto == QLatin1String("Traspaso"))
        resto = QStringLiteral("OrdenesServicio.Estado < 4 AND OrdenesServicio.IdVenta = 0 AND OrdenesServicio.Fecha >= ?") + porDocumento;
    else {
        // Any other text, the empty one included, lands here: orders up to state 4 whose
        // EstadoInterno is 0, newest first. The variant names are compared exactly, so "garantia"
        // in lower case is taken as a search text.
        resto = QStringLiteral("OrdenesServicio.Estado <= 4 AND OrdenesServicio.EstadoInterno = 0 AND OrdenesServicio.Fecha >= ?") + porFecha;
        d.textoBusqueda = texto;
    }
    d.sql = inicio + resto;
    d.parametros = {QVariant()};
    d.posicionFecha = 0;
    d.diasAtras = 7;
    d.columnaBusqueda = QStringLiteral("Cliente");
    d.titulo = QStringLiteral("Ordenes de Servicio");
}

// Kind 43: stock movements that are neither sales nor purchases.
void movimientos(DefinicionLista& d, const QString& texto)
{
    // The text before the tilde is the window title here and not a search text, which is why
    // textoBusqueda ends up empty. The number chooses the query.
    const auto [titulo, modo] = LeerTextoNumero(texto, 32);
    d.titulo = titulo;
    d.columnaBusqueda = QStringLiteral("Número");
    d.textoBusqueda.clear();
    d.diasAtras = 7;
    d.posicionFecha = 0;
    d.parametros = {QVariant()};
    // Mode 2 pairs the two sides of one movement: E is the incoming side (TipoM 1), S the outgoing
    // one (TipoM 2), joined by their shared IdMov. Each pair gives one row showing origin and
    // destination; pairs whose two names are equal are left out.
    if (modo == 2) {
        d.sql = QStringLiteral(
            "SELECT E.IdMovPV AS \"IdMovPV\", S.IdPVenta AS \"IdPVentaOrigen\", E.IdPVenta AS \"IdPVenta\", "
            "E.Fecha AS \"Fecha\", S.Origen AS \"Origen\", E.Destino AS \"Destino\", DocumentosRg.Documento AS \"Documento\", "
            "E.NDoc AS \"Número\" FROM "
            "(SELECT MovPVenta.IdMovPV, MovPVenta.IdMov, MovPVenta.IdPVenta, MovPVenta.Fecha, MovPVenta.IdDocRg, "
            "MovPVenta.NDoc, PVentas.PVenta AS Destino FROM MovPVenta INNER JOIN PVentas ON MovPVenta.IdPVenta = PVentas.IdPVenta "
            "WHERE MovPVenta.TipoM = 1 AND MovPVenta.Estado = 1) E INNER JOIN "
            "(SELECT MovPVenta.IdMov, MovPVenta.IdPVenta, PVentas.PVenta AS Origen FROM MovPVenta "
            "INNER JOIN PVentas ON MovPVenta.IdPVenta = PVentas.IdPVenta WHERE MovPVenta.TipoM = 2 AND MovPVenta.Estado = 1) S "
            "ON E.IdMov = S.IdMov INNER JOIN DocumentosRg ON E.IdDocRg = DocumentosRg.IdDocRg "
            "WHERE S.Origen <> E.Destino AND E.Fecha >= ? ORDER BY E.Fecha DESC, ") + Dialecto::ordenTexto(QStringLiteral("DocumentosRg.Documento")) + QStringLiteral(", E.NDoc");
    } else if (modo == 1 || modo == 3) {
        // Mode 1 lists outgoing movements (TipoM 2) and checks them against Ventas; mode 3 lists
        // incoming ones (TipoM 1) and checks them against Compras. The left join followed by IS
        // NULL keeps just the movements with no partner there, so the last column is null in each
        // row.
        const bool salida = modo == 1;
        d.sql = QStringLiteral(
                    "SELECT MovPVenta.IdMovPV AS \"IdMovPV\", MovPVenta.IdPVenta AS \"IdPVenta\", MovPVenta.Fecha AS \"Fecha\", "
                    "DocumentosRg.Documento AS \"Documento\", MovPVenta.NDoc AS \"Número\", MovPVenta.Motivo AS \"Motivo\", "
                    "%1.%2 AS \"%2\" FROM MovPVenta INNER JOIN DocumentosRg ON MovPVenta.IdDocRg = DocumentosRg.IdDocRg "
                    "LEFT JOIN %1 ON %1.IdMov = MovPVenta.IdMov WHERE %1.%2 IS NULL AND MovPVenta.Estado = 1 "
                    "AND MovPVenta.TipoM = %3 AND MovPVenta.Fecha >= ? "
                    "ORDER BY MovPVenta.Fecha DESC, DocumentosRg.Documento, MovPVenta.NDoc")
                    .arg(salida ? QStringLiteral("Ventas") : QStringLiteral("Compras"),
                         salida ? QStringLiteral("IdVenta") : QStringLiteral("IdCompra"),
                         salida ? QStringLiteral("2") : QStringLiteral("1"));
    } else {
        // Other modes have no query of their own: the dialog runs the previous date list.
        d.sql.clear();
        d.parametros.clear();
    }
}

// Kind 44: sales of one document from a date, newest first.
void ventas(DefinicionLista& d, const QString& texto, const PreferenciasLista& pref)
{
    // The text comes in two forms. A plural and its singular, "Facturas~Factura", lists the sales
    // of that document in states 1 and 3; a document and a number, "Factura~1", lists those in
    // that state. "Ventas~Venta" is a special case of the first form that takes in every document.
    const qsizetype p = texto.indexOf(QLatin1Char('~'));
    if (p < 0) throw ErrorTextoLista("Llamada a procedimiento o argumento no válido");
    const QString nombre = texto.left(p);
    const QString despues = texto.mid(p + 1);
    // On PostgreSQL this cast makes the whole query fail if an NDoc among the rows is not a whole
    // number, so the numbering of these documents must stay numeric.
    const QString inicio = QStringLiteral(
        "SELECT IdVenta AS \"IdVenta\", Fecha AS \"Fecha\", (Nombres || ' ' || Apellidos) AS \"Cliente\", "
        "Documento AS \"Documento\", CAST(NDoc AS INTEGER) AS \"Número\", Monto AS \"Monto\", Estado AS \"Estado\" "
        "FROM VWVentas WHERE ");
    // Document numbers are text holding a whole number: they sort as numbers.
    const QString fin = QStringLiteral(
        " AND (TipoPv = 2 OR TipoPv = 3) AND Fecha >= ? ORDER BY Fecha DESC, ") + Dialecto::ordenTexto(QStringLiteral("Documento")) + QStringLiteral(", CAST(NDoc AS INTEGER) DESC");
    // The forms are told apart by adding an s to the part after the tilde: "Factura" plus s equals
    // "Facturas", while "1s" does not equal "Factura".
    if (nombre == despues + QLatin1Char('s')) {
        if (nombre == QLatin1String("Ventas")) {
            d.sql = inicio + QStringLiteral("(Estado = 1 OR Estado = 3)") + fin;
            d.parametros = {QVariant()};
            d.posicionFecha = 0;
        } else {
            d.sql = inicio + QStringLiteral("(Estado = 1 OR Estado = 3) AND Documento = ?") + fin;
            // Values follow the order of the placeholders. The document comes before the date,
            // which moves the date to index 1; in the branch below, the state moves it on to index
            // 2.
            d.parametros = {despues, QVariant()};
            d.posicionFecha = 1;
        }
    } else {
        // The part after the tilde is read again, now as a number. This is done only in this
        // branch, since in the other form it is a word.
        const int estado = LeerTextoNumero(texto, 32).second;
        // With blCajaVentas on, sales in state 3 are shown beside the requested state. Both texts
        // keep two placeholders before the date, so one parametros list fits either.
        if (pref.blCajaVentas)
            d.sql = inicio + QStringLiteral("Documento = ? AND (Estado = 3 OR Estado = ?)") + fin;
        else
            d.sql = inicio + QStringLiteral("Documento = ? AND Estado = ?") + fin;
        d.parametros = {nombre, estado, QVariant()};
        d.posicionFecha = 2;
        // The label is tested for being empty first; otherwise a text such as "~1", whose name
        // part is empty, would match an unset label and turn on multiple selection.
        d.seleccionMultiple = !pref.stEtiquetaConsignacion.isEmpty() && nombre == pref.stEtiquetaConsignacion;
    }
    d.diasAtras = 3;
    d.columnaBusqueda = QStringLiteral("Número");
    d.titulo = nombre;
    d.textoBusqueda.clear();
    d.colorPorEstado = true;
}

} // namespace

// Throws ErrorTextoLista when a kind that needs a packed number gets a text without a tilde or
// with a number out of range, and std::out_of_range for an unknown kind. tituloAnterior matters to
// kind 25 alone and stTipoB to kind 36 alone. Captions are read from pref, so the same kind can
// give different column names under different preferences.
DefinicionLista DefinirLista(int tipo, const QString& texto, const QString& stTipoB, const PreferenciasLista& pref,
                             const QString& tituloAnterior)
{
    DefinicionLista d;
    d.tipo = tipo;
    // By default the whole text is the search text. Kinds that receive a key, a variant or a
    // packed number must overwrite or clear this, or the list would search for the raw argument.
    d.textoBusqueda = texto;
    const QString fam = pref.stDescripFamilias;
    const QString marca = pref.stDescripMarcas;
    const QVariant T; // stands for the typed text in the values of a new entry
    switch (tipo) {
    case 1:
        d.sql = QStringLiteral("SELECT IdProveedor AS \"IdProveedor\", Proveedor AS \"Proveedor\" FROM Proveedores ORDER BY ") + Dialecto::ordenTexto(QStringLiteral("Proveedor"));
        d.columnaBusqueda = QStringLiteral("Proveedor");
        d.titulo = QStringLiteral("Proveedores");
        break;
    case 2:
        // Captions chosen by the user go into the SQL, so all the markers are filled by one arg
        // call: it does not look again inside inserted text, and a caption containing %3 stays as
        // it is. The inner joins leave out a product without a matching brand or family row.
        d.sql = QStringLiteral("SELECT Productos.IdProducto AS \"IdProducto\", Productos.Codigo AS \"Codigo\", "
                               "Productos.Producto AS \"Producto\", Familias.Familia AS %1, Marcas.Marca AS %2 "
                               "FROM Productos INNER JOIN Marcas ON Marcas.IdMarca = Productos.IdMarca "
                               "INNER JOIN Familias ON Familias.IdFamilia = Productos.IdFamilia ORDER BY %3")
                    .arg(Alias(fam), Alias(marca), Dialecto::ordenTexto(QStringLiteral("Productos.Producto")));
        d.columnaBusqueda = QStringLiteral("Producto");
        d.titulo = QStringLiteral("Productos");
        break;
    case 4: {
        // The packed number is the product whose derivatives are listed: "tor~15" binds 15 and
        // searches for "tor".
        const auto [busca, producto] = LeerTextoNumero(texto, 32);
        d.sql = QStringLiteral("SELECT IdDerivado AS \"IdDerivado\", Codigo AS \"Codigo\", Derivado AS \"Derivado\" "
                               "FROM Derivados WHERE IdProducto = ? ORDER BY ") + Dialecto::ordenTexto(QStringLiteral("Derivado"));
        d.parametros = {producto};
        d.columnaBusqueda = QStringLiteral("Derivado");
        d.titulo = QStringLiteral("Derivados");
        d.textoBusqueda = busca;
        break;
    }
    case 7:
        d.sql = QStringLiteral("SELECT IdFamilia AS \"IdFamilia\", Familia AS %1 FROM Familias ORDER BY %2").arg(Alias(fam), Dialecto::ordenTexto(QStringLiteral("Familia")));
        // Search column and title are both the raw caption. It equals the column name the query
        // returns, since Alias adds only the quoting that the database removes again.
        d.columnaBusqueda = d.titulo = fam;
        editable(d, QStringLiteral("Familias(IdFamilia,Familia,Estado)"), {T, 1}, 0);
        break;
    case 8:
        // The account named Administrador and the rows with a key of 0 or below are kept out of
        // the list.
        d.sql = QStringLiteral("SELECT IdUsuario AS \"IdUsuario\", Nombre AS \"Nombre\" FROM Usuarios "
                               "WHERE Nombre <> 'Administrador' AND IdUsuario > 0 ORDER BY ") + Dialecto::ordenTexto(QStringLiteral("Nombre"));
        d.columnaBusqueda = QStringLiteral("Nombre");
        d.titulo = QStringLiteral("Usuarios");
        break;
    case 10:
        servicios(d, false);
        break;
    case 12:
        d.sql = QStringLiteral("SELECT IdMarca AS \"IdMarca\", Marca AS %1 FROM Marcas ORDER BY %2").arg(Alias(marca), Dialecto::ordenTexto(QStringLiteral("Marca")));
        d.columnaBusqueda = d.titulo = marca;
        editable(d, QStringLiteral("Marcas(IdMarca,Marca,Estado)"), {T, 1}, 0);
        break;
    case 16:
        d.sql = QStringLiteral("SELECT IdCliente AS \"IdCliente\", Nit AS \"Nit\", %1 AS \"Cliente\" FROM Clientes ORDER BY %2")
                    .arg(cliente(), Dialecto::ordenTexto(cliente()));
        d.columnaBusqueda = QStringLiteral("Cliente");
        d.titulo = QStringLiteral("Clientes");
        break;
    case 20:
        d.sql = QStringLiteral("SELECT IdCuenta AS \"IdCuenta\", Nombre AS \"Nombre\" FROM Cuentas ORDER BY ") + Dialecto::ordenTexto(QStringLiteral("Nombre"));
        d.columnaBusqueda = QStringLiteral("Nombre");
        d.titulo = QStringLiteral("Cuentas");
        break;
    case 21:
        notasProveedor(d, QStringLiteral("NotasCredito"), texto, QStringLiteral("Notas de Crédito"));
        break;
    case 22:
        notasClientes(d, QStringLiteral("NotasCredito"), QStringLiteral("Notas de Crédito"));
        break;
    case 25: {
        const qsizetype p = texto.indexOf(QLatin1Char('~'));
        // The tilde is checked here because the suffix is cut out at p before LeerTextoNumero does
        // its own check.
        if (p < 0) throw ErrorTextoLista("Llamada a procedimiento o argumento no válido");
        static const char* const nombres[] = {"Bodega", "Sala de Ventas", "Taller", "Sucursal", "RMA"};
        const QString sufijo = texto.mid(p);
        const int n = LeerTextoNumero(texto, 32).second;
        QString titulo = tituloAnterior;
        // Only a suffix of exactly one digit from 1 to 5 gets a name: "x~3" gives "Taller". "x~03"
        // reads as 3 too, but fails on its length and keeps the previous title. The name array is
        // indexed from 0, hence n - 1.
        if (sufijo.size() == 2 && n >= 1 && n <= 5 && sufijo == QStringLiteral("~%1").arg(n)) {
            titulo = QString::fromUtf8(nombres[n - 1]);
            d.titulo = d.columnaBusqueda = titulo;
        } else {
            // The title and search column already on screen stay in force. The query below names
            // its column after tituloAnterior, and the filter by n applies in both cases.
            d.conservarTitulo = d.conservarColumna = true;
        }
        d.sql = QStringLiteral("SELECT IdPVenta AS \"IdPVenta\", PVenta AS %1 FROM PVentas WHERE TipoPv = ? ORDER BY %2")
                    .arg(Alias(titulo), Dialecto::ordenTexto(QStringLiteral("PVenta")));
        d.parametros = {n};
        d.textoBusqueda = texto.left(p);
        break;
    }
    case 26:
        envios(d);
        break;
    case 27: {
        // The number is a point of sale in the 16-bit range, also passed on in parametro. Below 1
        // it means no particular one: "x~0" lists the registers with a positive key from all
        // points of sale and binds nothing.
        const auto [busca, pv] = LeerTextoNumero(texto, 16);
        d.parametro = pv;
        if (pv < 1) {
            d.sql = QStringLiteral("SELECT IdCaja AS \"IdCaja\", Caja AS \"Caja\" FROM Cajas WHERE IdCaja > 0 ORDER BY ") + Dialecto::ordenTexto(QStringLiteral("Caja"));
        } else {
            d.sql = QStringLiteral("SELECT IdCaja AS \"IdCaja\", Caja AS \"Caja\" FROM Cajas WHERE IdPVenta = ? ORDER BY ") + Dialecto::ordenTexto(QStringLiteral("Caja"));
            d.parametros = {pv};
        }
        d.columnaBusqueda = QStringLiteral("Caja");
        d.titulo = QStringLiteral("Cajas");
        d.textoBusqueda = busca;
        break;
    }
    case 28:
    case 50: {
        // No SQL is set for these two kinds; especial marks them instead. Their rows are the work
        // of CargarExistencias (28) and CargarCostos (50), which take a point of sale, the number
        // kept here in parametro. The search columns differ because the two lists name their
        // description column differently.
        const auto [busca, pv] = LeerTextoNumero(texto, 16);
        d.parametro = pv;
        d.textoBusqueda = busca;
        d.conservarBusqueda = true;
        d.especial = true;
        d.titulo = TituloProductos(pref.blDerivados);
        d.columnaBusqueda = tipo == 28 ? QStringLiteral("Descripción") : QStringLiteral("Producto");
        d.tiposClientes = tipo == 28;
        break;
    }
    case 29:
        d.sql = QStringLiteral("SELECT IdVendedor AS \"IdVendedor\", %1 AS \"Vendedor\" FROM Vendedores ORDER BY %2").arg(cliente(), Dialecto::ordenTexto(cliente()));
        d.columnaBusqueda = QStringLiteral("Vendedor");
        d.titulo = QStringLiteral("Vendedores/Ruteros");
        break;
    case 30:
        notasClientes(d, QStringLiteral("NotasDebito"), QStringLiteral("Notas de Débito"));
        break;
    case 31:
        // A negative TipoPv holds the key of a seller: -7 ties that PVentas row to seller 7.
        // Sellers with no such row do not appear, and the result has one row for each matching
        // PVentas row.
        d.sql = QStringLiteral("SELECT Vendedores.IdVendedor AS \"IdVendedor\", %1 AS \"Vendedor\" FROM Vendedores, PVentas "
                               "WHERE Vendedores.IdVendedor = PVentas.TipoPv * -1 ORDER BY %2")
                    .arg(cliente(QStringLiteral("Vendedores")), Dialecto::ordenTexto(cliente(QStringLiteral("Vendedores"))));
        d.columnaBusqueda = QStringLiteral("Vendedor");
        d.titulo = QStringLiteral("Ruteros");
        break;
    case 33: {
        // Clients assigned to one seller. The query also returns the seller's key beside each
        // client, and conservarTitulo leaves the title to what is already shown, so no title is
        // set here.
        const auto [busca, vendedor] = LeerTextoNumero(texto, 16);
        d.parametro = vendedor;
        d.sql = QStringLiteral("SELECT Clientes.IdCliente AS \"IdCliente\", %1 AS \"Cliente\", Vendedores.IdVendedor AS \"IDVendedor\" "
                               "FROM Clientes INNER JOIN VendedoresClientes ON Clientes.IdCliente = VendedoresClientes.IdCliente "
                               "INNER JOIN Vendedores ON VendedoresClientes.IdVendedor = Vendedores.IdVendedor "
                               "WHERE VendedoresClientes.IdVendedor = ? ORDER BY %2")
                    .arg(cliente(QStringLiteral("Clientes")), Dialecto::ordenTexto(cliente(QStringLiteral("Clientes"))));
        d.parametros = {vendedor};
        d.columnaBusqueda = QStringLiteral("Cliente");
        d.conservarTitulo = true;
        d.textoBusqueda = busca;
        break;
    }
    case 34:
        d.sql = QStringLiteral("SELECT IdTipoC AS \"IdTipoC\", Estado AS \"IdEstado\", Cliente AS \"Tipo\" FROM TipoClientes ORDER BY ") + Dialecto::ordenTexto(QStringLiteral("Cliente"));
        d.columnaBusqueda = QStringLiteral("Tipo");
        d.titulo = QStringLiteral("Tipo de Clientes");
        // The new client type is stored with Estado 1; the key column is named in the table text
        // but gets no value here.
        editable(d, QStringLiteral("TipoClientes(IdTipoC,Cliente,Estado)"), {T, 1}, 0);
        break;
    case 35: {
        // Members of a collection, in two halves: rows with IdDerivado 0 are products and take
        // code and name from Productos, the others take them from Derivados. No row can be in both
        // halves, so UNION ALL needs no duplicate check. The collection's key is bound twice, once
        // for each half.
        const auto [busca, producto] = LeerTextoNumero(texto, 32);
        d.sql = porProducto(QStringLiteral(
            "SELECT DetalleCombo.IdProSer AS \"IdProser\", DetalleCombo.IdDerivado AS \"IdDerivado\", "
            "Productos.Codigo AS \"Código\", Productos.Producto AS \"Producto\" FROM DetalleCombo, Productos "
            "WHERE DetalleCombo.IdProSer = Productos.IdProducto AND DetalleCombo.IdProducto = ? AND DetalleCombo.IdDerivado = 0 "
            "UNION ALL SELECT DetalleCombo.IdProSer, DetalleCombo.IdDerivado, Derivados.Codigo, Derivados.Derivado "
            "FROM DetalleCombo, Derivados WHERE DetalleCombo.IdDerivado = Derivados.IdDerivado "
            "AND DetalleCombo.IdProducto = ? AND DetalleCombo.IdDerivado <> 0"));
        d.parametros = {producto, producto};
        d.columnaBusqueda = QStringLiteral("Producto");
        d.titulo = QStringLiteral("Productos en Colección    F2: Consultar Precios");
        d.textoBusqueda = busca;
        d.tiposClientes = true;
        break;
    }
    case 36: {
        // The code column is in the query only when the search goes by code. The same flag decides
        // both the column and columnaBusqueda, so the search column is always one that the query
        // returns; any other stTipoB than "Nit" or "Código" falls back to "Cliente".
        const bool codigo = stTipoB == QStringLiteral("Código");
        d.sql = QStringLiteral("SELECT IdCliente AS \"IdCliente\", %1Nit AS \"Nit\", %2 AS \"Cliente\" FROM Clientes "
                               "WHERE IdCliente > 0 ORDER BY %3")
                    .arg(codigo ? QStringLiteral("Codigo AS \"Código\", ") : QString(), cliente(), Dialecto::ordenTexto(cliente()));
        d.columnaBusqueda = stTipoB == QLatin1String("Nit") ? QStringLiteral("Nit")
                            : codigo                        ? QStringLiteral("Código")
                                                            : QStringLiteral("Cliente");
        d.titulo = QStringLiteral("Clientes");
        break;
    }
    case 37: {
        // Takes the seller in the 32-bit range and returns just key and name. The condition on the
        // seller sits in the inner join, where it filters exactly as a WHERE would.
        const auto [busca, vendedor] = LeerTextoNumero(texto, 32);
        d.sql = QStringLiteral("SELECT Clientes.IdCliente AS \"IdCliente\", %1 AS \"Cliente\" FROM Clientes "
                               "INNER JOIN VendedoresClientes ON Clientes.IdCliente = VendedoresClientes.IdCliente "
                               "AND VendedoresClientes.IdVendedor = ?")
                    .arg(cliente(QStringLiteral("Clientes")));
        d.parametros = {vendedor};
        d.columnaBusqueda = QStringLiteral("Cliente");
        d.titulo = QStringLiteral("Clientes");
        d.textoBusqueda = busca;
        break;
    }
    case 38:
        // Products and derivatives in one list. A product gets IdDerivado 0, so the pair of keys
        // tells what a chosen row is: (15, 0) is product 15 itself, (15, 4) its derivative 4. The
        // columns of the second SELECT are matched by position, not by name.
        d.sql = porProducto(QStringLiteral("SELECT IdProducto AS \"IdProducto\", 0 AS \"IdDerivado\", Codigo AS \"Código\", "
                                           "Producto AS \"Producto\" FROM Productos UNION SELECT IdProducto, IdDerivado, Codigo, Derivado "
                                           "FROM Derivados"));
        d.columnaBusqueda = QStringLiteral("Producto");
        d.titulo = QStringLiteral("Productos y Derivados");
        break;
    case 39:
        d.sql = QStringLiteral("SELECT 0 AS \"IdDerivado\", Codigo AS \"Código\", Producto AS \"Producto\" FROM Productos "
                               "WHERE IdProducto = ? UNION ALL SELECT IdDerivado, Codigo, Derivado FROM Derivados WHERE IdProducto = ?");
        // The whole text is the product's key, with no tilde, and each half of the union has its
        // own placeholder for it.
        d.parametros = {LeerId(texto), LeerId(texto)};
        d.columnaBusqueda = QStringLiteral("Producto");
        d.titulo = QStringLiteral("Producto y sus Derivados");
        d.textoBusqueda.clear();
        break;
    case 40:
        d.sql = QStringLiteral("SELECT IdEmisor AS \"IdEmisor\", Emisor AS \"Emisor\" FROM Emisores WHERE TipoE = 1 ORDER BY ") + Dialecto::ordenTexto(QStringLiteral("Emisor"));
        d.columnaBusqueda = QStringLiteral("Emisor");
        d.titulo = QStringLiteral("Bancos");
        // The fixed TipoE 1 matches the filter of the query, so an issuer added from this list
        // also appears in it.
        editable(d, QStringLiteral("Emisores(IdEmisor,Emisor,TipoE)"), {T, 1}, 0);
        break;
    case 41:
        d.sql = QStringLiteral("SELECT IdComision AS \"IdComision\", Descrip AS \"Comisión\" FROM Comisiones ORDER BY ") + Dialecto::ordenTexto(QStringLiteral("Descrip"));
        d.columnaBusqueda = QStringLiteral("Comisión");
        d.titulo = QStringLiteral("Comisiones");
        break;
    case 42:
        ordenesServicio(d, texto);
        break;
    case 43:
        movimientos(d, texto);
        break;
    case 44:
        ventas(d, texto, pref);
        break;
    case 46:
        notasProveedor(d, QStringLiteral("NotasDebito"), texto, QStringLiteral("Notas de Débito"));
        break;
    case 47:
        d.sql = QStringLiteral("SELECT IdGasto AS \"IdGasto\", Gasto AS \"Gasto\" FROM Gastos ORDER BY ") + Dialecto::ordenTexto(QStringLiteral("Gasto"));
        d.columnaBusqueda = QStringLiteral("Gasto");
        d.titulo = QStringLiteral("Gastos");
        editable(d, QStringLiteral("Gastos(IdGasto,Gasto,Tipo)"), {T, 0}, 0);
        break;
    case 48: {
        const auto [busca, clase] = LeerTextoNumero(texto, 32);
        // One reserved number asks for all classes instead of naming one. Only this form returns
        // the "Clase" column and binds no value.
        if (clase == kTodasLasClases) {
            // Every document type with its class: a type stored under a wrong class is found
            // by its name, to be corrected.
            QString nombre = QStringLiteral("CASE TipoD");
            // Each class adds one WHEN to the CASE, and the query text below closes it with ELSE
            // and END. A TipoD that matches no class shows an empty caption, so the row is still
            // listed.
            for (const auto& c : codigos::TiposDocumento::kClases)
                nombre += QStringLiteral(" WHEN %1 THEN '%2'").arg(c.codigo).arg(QString::fromUtf8(c.nombre));
            d.sql = QStringLiteral("SELECT IdDocRg AS \"IdDocRg\", Documento AS \"Documento\", %1 ELSE '' END AS \"Clase\" "
                                   "FROM DocumentosRg ORDER BY %2, TipoD")
                        .arg(nombre, Dialecto::ordenTexto(QStringLiteral("Documento")));
        } else {
            d.sql = QStringLiteral("SELECT IdDocRg AS \"IdDocRg\", Documento AS \"Documento\" FROM DocumentosRg WHERE TipoD = ? ORDER BY ") + Dialecto::ordenTexto(QStringLiteral("Documento"));
            d.parametros = {clase};
        }
        d.columnaBusqueda = QStringLiteral("Documento");
        d.titulo = QStringLiteral("Documentos");
        d.textoBusqueda = busca;
        // When a single class is listed, a new type carries that same class and therefore belongs
        // to the list it was typed in.
        editable(d, QStringLiteral("DocumentosRg(IdDocRg,Documento,TipoD)"), {T, clase}, 0);
        // A document type needs its class, counter and numbering before it is stored.
        d.crearAlAceptar = true;
        break;
    }
    case 49:
        d.sql = QStringLiteral("SELECT IdPrecioDescrip AS \"IdPrecioDescrip\", Descripcion AS \"Descripción\" FROM PreciosDescrip ORDER BY ") + Dialecto::ordenTexto(QStringLiteral("Descripcion"));
        d.columnaBusqueda = QStringLiteral("Descripción");
        d.titulo = QStringLiteral("Precios");
        // Besides the key there is only the description, so the typed text is the single value.
        editable(d, QStringLiteral("PreciosDescrip(IdPrecioDescrip,Descripcion)"), {T}, 0);
        break;
    case 51:
        // Just the top-level entries: a parent that is null and one that is 0 both count as none.
        // New entries are given IdPadre 0, the last of the fixed values, so they pass this filter.
        d.sql = QStringLiteral("SELECT IdDato AS \"IdDato\", Descripcion AS \"Descripción\" FROM Tr_Datos "
                               "WHERE IdPadre IS NULL OR IdPadre = 0 ORDER BY ") + Dialecto::ordenTexto(QStringLiteral("Descripcion"));
        d.columnaBusqueda = QStringLiteral("Descripción");
        d.titulo = QStringLiteral("Datos Equipo Taller");
        editable(d, QStringLiteral("Tr_Datos(IdDato,Descripcion,Clase,Tipo,IdPadre)"), {T, 1, 2, 0}, 0);
        break;
    case 52: {
        const auto [busca, dato] = LeerTextoNumero(texto, 32);
        d.sql = QStringLiteral("SELECT IdDescrip AS \"IdDescrip\", Descripcion AS \"Descripción\" FROM Tr_Descripcion "
                               "WHERE IdDato = ? ORDER BY ") + Dialecto::ordenTexto(QStringLiteral("Descripcion"));
        d.parametros = {dato};
        d.columnaBusqueda = QStringLiteral("Descripción");
        d.titulo = QStringLiteral("Descripción Equipo Taller");
        d.textoBusqueda = busca;
        // The one kind where the typed text is not the first value: IdDato comes before
        // Descripcion in the table text, so the text goes to index 1. Binding dato as the owner
        // keeps the new row within the list it was added from.
        editable(d, QStringLiteral("Tr_Descripcion(IdDescrip,IdDato,Descripcion,Estado)"), {dato, T, 1}, 1);
        break;
    }
    case 53:
        servicios(d, true);
        break;
    default:
        // The kind numbers have gaps, for instance 3, 5 and 6. An unlisted one stops here with an
        // exception, so a caller never receives a definition that has only its kind and search
        // text filled in.
        throw std::out_of_range("Tipo de lista inexistente");
    }
    return d;
}

} // namespace zelbo::lista
