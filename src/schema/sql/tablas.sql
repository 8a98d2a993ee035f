-- The tables of the shared database, written once for both engines. Placeholders:
--   {TEXTO} / {TEXTO n}    text compared without regard to case
--   {IDENTIDAD Columna}    key column numbered by the database
--   {BLOB}                 binary column
-- Column order is binding: several writers insert without a column list.
-- Ids are 32-bit; money NUMERIC(19,4); quantities and rates NUMERIC(19,6);
-- times are "HH:mm" or "hh:mm:ss" text, compared byte by byte so that they sort by time.

-- Movement log, form registry, users and preferences

CREATE TABLE IF NOT EXISTS Movimientos (
    IdMov INTEGER NOT NULL PRIMARY KEY,
    IdLLave INTEGER,
    IdUsuario INTEGER,
    Fecha DATE,
    Hora VARCHAR(12),
    Tablas {TEXTO 50},
    Descripcion {TEXTO 500}
);
CREATE INDEX IF NOT EXISTS ix_Movimientos_Fecha ON Movimientos (Fecha);
CREATE INDEX IF NOT EXISTS ix_Movimientos_IdLLave ON Movimientos (IdLLave);

CREATE TABLE IF NOT EXISTS Forms (
    IdForm INTEGER NOT NULL PRIMARY KEY,
    Form {TEXTO 100},
    Nombre {TEXTO 200}
);

CREATE TABLE IF NOT EXISTS DatosR (
    IdForm INTEGER,
    Tipo SMALLINT,
    Control {TEXTO 100},
    Caption {TEXTO 200},
    Indice INTEGER
);
CREATE INDEX IF NOT EXISTS ix_DatosR_IdForm ON DatosR (IdForm);

CREATE TABLE IF NOT EXISTS ListasR (
    IdForm INTEGER,
    Tipo SMALLINT,
    Control {TEXTO 100},
    Caption {TEXTO 200},
    Columna INTEGER
);
CREATE INDEX IF NOT EXISTS ix_ListasR_IdForm ON ListasR (IdForm);

CREATE TABLE IF NOT EXISTS Usuarios (
    IdUsuario INTEGER NOT NULL PRIMARY KEY,
    IdEmpleado SMALLINT,
    Nombre {TEXTO 100},
    Usuario {TEXTO 50},
    -- A salted hash: compared exactly.
    Clave VARCHAR(200),
    -- Rights are matched as case-sensitive pieces of this text.
    Permisos VARCHAR(4000),
    Estado SMALLINT,
    Valor1 {TEXTO 1000}
);
CREATE INDEX IF NOT EXISTS ix_Usuarios_Usuario ON Usuarios (Usuario);

CREATE TABLE IF NOT EXISTS Preferencias (
    Propiedad {TEXTO 100} NOT NULL PRIMARY KEY,
    Valor {TEXTO 1000},
    Tipo SMALLINT
);

-- Product catalogue

CREATE TABLE IF NOT EXISTS Productos (
    IdProducto INTEGER NOT NULL PRIMARY KEY,
    IdTipo SMALLINT,
    IdFamilia INTEGER,
    IdMarca INTEGER,
    IdGen INTEGER,
    Codigo {TEXTO 50},
    Producto {TEXTO 200},
    Descripcion {TEXTO 1000},
    Costo NUMERIC(19,4),
    UBase NUMERIC(19,6),
    Estado SMALLINT,
    CodBar {TEXTO 50},
    Valor1 {TEXTO 50},
    IdProveedor INTEGER
);
CREATE INDEX IF NOT EXISTS ix_Productos_Codigo ON Productos (Codigo);
CREATE INDEX IF NOT EXISTS ix_Productos_CodBar ON Productos (CodBar);
CREATE INDEX IF NOT EXISTS ix_Productos_Producto ON Productos (Producto);
CREATE INDEX IF NOT EXISTS ix_Productos_IdFamilia ON Productos (IdFamilia);

CREATE TABLE IF NOT EXISTS Derivados (
    IdDerivado INTEGER NOT NULL PRIMARY KEY,
    IdProducto INTEGER,
    Codigo {TEXTO 50},
    Derivado {TEXTO 200},
    Cantidad NUMERIC(19,6),
    Estado SMALLINT,
    CodBar {TEXTO 50},
    Valor1 {TEXTO 50}
);
CREATE INDEX IF NOT EXISTS ix_Derivados_IdProducto ON Derivados (IdProducto);
CREATE INDEX IF NOT EXISTS ix_Derivados_Codigo ON Derivados (Codigo);
CREATE INDEX IF NOT EXISTS ix_Derivados_CodBar ON Derivados (CodBar);

CREATE TABLE IF NOT EXISTS DetalleCombo (
    IdProducto INTEGER NOT NULL,
    IdPrecio INTEGER NOT NULL,
    IdProSer INTEGER,
    IdTipo SMALLINT,
    IdDerivado INTEGER,
    Cantidad NUMERIC(19,6),
    Precio NUMERIC(19,4),
    Orden INTEGER
);
CREATE INDEX IF NOT EXISTS ix_DetalleCombo_Combo ON DetalleCombo (IdProducto, IdPrecio);

CREATE TABLE IF NOT EXISTS PesoProductos (
    IdProducto INTEGER NOT NULL,
    IdDerivado INTEGER NOT NULL,
    Peso NUMERIC(19,6),
    PRIMARY KEY (IdProducto, IdDerivado)
);

CREATE TABLE IF NOT EXISTS ExPVenta (
    IdProducto INTEGER NOT NULL,
    IdPVenta INTEGER NOT NULL,
    SMin NUMERIC(19,6),
    SMax NUMERIC(19,6),
    PRIMARY KEY (IdProducto, IdPVenta)
);

CREATE TABLE IF NOT EXISTS Precios (
    IdPrecio INTEGER NOT NULL PRIMARY KEY,
    IdTipo SMALLINT,
    IdProSer INTEGER,
    IdDerivado INTEGER,
    IdTipoC INTEGER,
    Descripcion {TEXTO 100},
    Precio NUMERIC(19,4),
    TipoP SMALLINT,
    -- "cmin" is a system column of every PostgreSQL table: views show this one as CMin.
    CMinima NUMERIC(19,6),
    Pred INTEGER,
    Estado SMALLINT,
    Valor1 {TEXTO 200},
    TipoPago INTEGER
);
CREATE INDEX IF NOT EXISTS ix_Precios_Item ON Precios (IdProSer, IdTipo, IdDerivado);

CREATE TABLE IF NOT EXISTS PreciosDescrip (
    IdPrecioDescrip INTEGER NOT NULL PRIMARY KEY,
    Descripcion {TEXTO 100},
    Valor {TEXTO 50}
);

CREATE TABLE IF NOT EXISTS Servicios (
    IdServicio INTEGER NOT NULL PRIMARY KEY,
    IdTipo SMALLINT,
    Codigo {TEXTO 50},
    Servicio {TEXTO 200},
    Descripcion {TEXTO 1000},
    Costo NUMERIC(19,4),
    Estado SMALLINT,
    Valor1 {TEXTO 200}
);
CREATE INDEX IF NOT EXISTS ix_Servicios_Codigo ON Servicios (Codigo);

CREATE TABLE IF NOT EXISTS NSerie (
    IdNSerie INTEGER NOT NULL PRIMARY KEY,
    IdProducto INTEGER,
    IdDerivado INTEGER,
    IdPadre INTEGER,
    IdPVenta INTEGER,
    NSerie {TEXTO 100},
    NSerieFin {TEXTO 100},
    Estado SMALLINT
);
CREATE INDEX IF NOT EXISTS ix_NSerie_NSerie ON NSerie (NSerie);
CREATE INDEX IF NOT EXISTS ix_NSerie_IdProducto ON NSerie (IdProducto, IdPVenta);
CREATE INDEX IF NOT EXISTS ix_NSerie_Articulo ON NSerie (NSerie, IdProducto, IdDerivado);
CREATE INDEX IF NOT EXISTS ix_NSerie_Rangos ON NSerie (IdProducto, IdDerivado, NSerie) WHERE NSerieFin <> '' AND Estado <> 0;

CREATE TABLE IF NOT EXISTS MovPVNSerie (
    IdDetMovPV INTEGER NOT NULL,
    IdNSerie INTEGER NOT NULL,
    Estado SMALLINT,
    PRIMARY KEY (IdDetMovPV, IdNSerie)
);
CREATE INDEX IF NOT EXISTS ix_MovPVNSerie_IdNSerie ON MovPVNSerie (IdNSerie);

CREATE TABLE IF NOT EXISTS Lotes (
    IdLote INTEGER NOT NULL PRIMARY KEY,
    Lote {TEXTO 100},
    FechaV DATE,
    Valor1 {TEXTO 200}
);
CREATE INDEX IF NOT EXISTS ix_Lotes_Lote ON Lotes (Lote);

CREATE TABLE IF NOT EXISTS ProSer (
    IdTipo SMALLINT NOT NULL PRIMARY KEY,
    Descripcion {TEXTO 50}
);

-- Sales

CREATE TABLE IF NOT EXISTS Ventas (
    IdVenta INTEGER NOT NULL PRIMARY KEY,
    IdMov INTEGER,
    IdPVenta INTEGER,
    IdCliente INTEGER,
    IdDocRg INTEGER,
    NDoc {TEXTO 20},
    Fecha DATE,
    Monto NUMERIC(19,4),
    Descuento NUMERIC(19,4),
    Estado SMALLINT,
    Valor1 {TEXTO 1000}
);
CREATE INDEX IF NOT EXISTS ix_Ventas_IdMov ON Ventas (IdMov);
CREATE INDEX IF NOT EXISTS ix_Ventas_Fecha ON Ventas (Fecha);
CREATE INDEX IF NOT EXISTS ix_Ventas_IdCliente ON Ventas (IdCliente);
CREATE INDEX IF NOT EXISTS ix_Ventas_Documento ON Ventas (IdDocRg, NDoc);
CREATE INDEX IF NOT EXISTS ix_Ventas_FechaEstado ON Ventas (Fecha, Estado);

CREATE TABLE IF NOT EXISTS DetalleVenta (
    IdDetalleV INTEGER NOT NULL PRIMARY KEY,
    IdVenta INTEGER,
    IdTipo SMALLINT,
    IdProSer INTEGER,
    IdDerivado INTEGER,
    Cantidad NUMERIC(19,6),
    Monto NUMERIC(19,4),
    Descuento NUMERIC(19,4),
    Costo NUMERIC(19,4),
    Valor1 {TEXTO 1000},
    IdPrecio INTEGER,
    -- The points a unit earned or cost, where the sale counted them by unit (NULL: not kept).
    PuntosU NUMERIC(19,6)
);
CREATE INDEX IF NOT EXISTS ix_DetalleVenta_IdVenta ON DetalleVenta (IdVenta);
CREATE INDEX IF NOT EXISTS ix_DetalleVenta_IdProSer ON DetalleVenta (IdProSer);

CREATE TABLE IF NOT EXISTS VentasRes (
    IdVenta INTEGER NOT NULL PRIMARY KEY,
    IdResolucion INTEGER
);

CREATE TABLE IF NOT EXISTS VentasVendedor (
    IdVenta INTEGER NOT NULL,
    IdVendedor INTEGER NOT NULL,
    Estado SMALLINT,
    PRIMARY KEY (IdVenta, IdVendedor)
);
CREATE INDEX IF NOT EXISTS ix_VentasVendedor_IdVendedor ON VentasVendedor (IdVendedor);

CREATE TABLE IF NOT EXISTS MovPuntos (
    {IDENTIDAD IdMovPunto},
    IdCliente INTEGER,
    IdMov INTEGER,
    Debe NUMERIC(19,6),
    Haber NUMERIC(19,6),
    FechaV DATE,
    -- What a sale's points were counted by, for its returns: the points per currency unit
    -- (0: by product), kept as the very number counted with, and the whole sale they were
    -- counted in (its first part's movement when it was stored in parts, else its own).
    -- NULL: a sale stored before they were kept.
    Factor DOUBLE PRECISION,
    IdMovEntera INTEGER
);
CREATE INDEX IF NOT EXISTS ix_MovPuntos_IdCliente ON MovPuntos (IdCliente);
CREATE INDEX IF NOT EXISTS ix_MovPuntos_IdMov ON MovPuntos (IdMov);

-- The points an operation moved on each row: what a sale spent, what a client's return took
-- back of what its goods earned (positive) or gave back of what they cost (negative), so that
-- its annulment undoes exactly those.
CREATE TABLE IF NOT EXISTS CanjePuntos (
    IdMov INTEGER NOT NULL,
    IdMovPunto INTEGER NOT NULL,
    Puntos NUMERIC(19,6),
    PRIMARY KEY (IdMov, IdMovPunto)
);
CREATE INDEX IF NOT EXISTS ix_CanjePuntos_IdMovPunto ON CanjePuntos (IdMovPunto);

CREATE TABLE IF NOT EXISTS ColaDeEntregas (
    IdOrdenCocina INTEGER NOT NULL PRIMARY KEY,
    IdVenta INTEGER,
    IdPVenta INTEGER,
    Orden INTEGER,
    Fecha DATE,
    HoraPedido VARCHAR(12),
    Estado SMALLINT,
    HoraEntrega VARCHAR(12),
    -- A new order is written with a blank here, later 0.
    TipoServicio VARCHAR(10),
    Observaciones {TEXTO 1000}
);
CREATE INDEX IF NOT EXISTS ix_ColaDeEntregas_Fecha ON ColaDeEntregas (Fecha);
CREATE INDEX IF NOT EXISTS ix_ColaDeEntregas_IdVenta ON ColaDeEntregas (IdVenta);

CREATE TABLE IF NOT EXISTS DetalleOrdenCocina (
    IdDetOrdenCocina INTEGER NOT NULL PRIMARY KEY,
    IdOrdenCocina INTEGER,
    IdProducto INTEGER,
    IdDerivado INTEGER,
    Cantidad NUMERIC(19,6),
    Observaciones {TEXTO 1000},
    OrdenCombo INTEGER,
    OrdenLista INTEGER
);
CREATE INDEX IF NOT EXISTS ix_DetalleOrdenCocina_IdOrdenCocina ON DetalleOrdenCocina (IdOrdenCocina);

-- Purchases

CREATE TABLE IF NOT EXISTS OrdenesCompra (
    IdOrden INTEGER NOT NULL PRIMARY KEY,
    IdMov INTEGER,
    IdProveedor INTEGER,
    NDoc BIGINT,
    Fecha DATE,
    FechaEntrega DATE,
    Monto NUMERIC(19,4),
    Descuento NUMERIC(19,4),
    Estado SMALLINT,
    IdPago INTEGER
);
CREATE INDEX IF NOT EXISTS ix_OrdenesCompra_IdMov ON OrdenesCompra (IdMov);
CREATE INDEX IF NOT EXISTS ix_OrdenesCompra_Fecha ON OrdenesCompra (Fecha);
CREATE UNIQUE INDEX IF NOT EXISTS ux_OrdenesCompra_NDoc ON OrdenesCompra (NDoc) WHERE NDoc > 0;

CREATE TABLE IF NOT EXISTS DetalleOrdenCompra (
    IdDetOrden INTEGER NOT NULL PRIMARY KEY,
    IdOrden INTEGER,
    IdProducto INTEGER,
    IdDerivado INTEGER,
    Cantidad NUMERIC(19,6),
    Precio NUMERIC(19,4),
    IdCliente INTEGER,
    Estado SMALLINT,
    Entregado NUMERIC(19,6)
);
CREATE INDEX IF NOT EXISTS ix_DetalleOrdenCompra_IdOrden ON DetalleOrdenCompra (IdOrden);

CREATE TABLE IF NOT EXISTS Compras (
    IdCompra INTEGER NOT NULL PRIMARY KEY,
    IdMov INTEGER,
    IdProveedor INTEGER,
    IdDocRg INTEGER,
    NDoc BIGINT,
    Fecha DATE,
    Monto NUMERIC(19,4),
    Descuento NUMERIC(19,4),
    Estado SMALLINT,
    TC NUMERIC(19,6),
    Valor1 {TEXTO 1000}
);
CREATE INDEX IF NOT EXISTS ix_Compras_IdMov ON Compras (IdMov);
CREATE INDEX IF NOT EXISTS ix_Compras_Fecha ON Compras (Fecha);
CREATE INDEX IF NOT EXISTS ix_Compras_IdProveedor ON Compras (IdProveedor);
CREATE INDEX IF NOT EXISTS ix_Compras_Documento ON Compras (IdDocRg, NDoc);

CREATE TABLE IF NOT EXISTS DetalleCompra (
    IdDetalleC INTEGER NOT NULL PRIMARY KEY,
    IdCompra INTEGER,
    IdProducto INTEGER,
    IdDerivado INTEGER,
    Cantidad NUMERIC(19,6),
    Monto NUMERIC(19,4),
    Descuento NUMERIC(19,4),
    Valor1 {TEXTO 50}
);
CREATE INDEX IF NOT EXISTS ix_DetalleCompra_IdCompra ON DetalleCompra (IdCompra);

-- Each cost or price a purchase or a receipt wrote, with the figure it replaced, in the order
-- written (Paso); Paso 0 marks an operation that records them. Its annulment puts them back.
-- Orden: the order of the writes to one figure; Regla: the rule it was written under (0 before
-- it was kept; 7 a mark: the operation moved the counted stock without writing the cost, and
-- Anterior and Nuevo are NULL; 8 the same mark written by the upgrade for an operation stored
-- before, placed by its movement key; 9 that of a purchase stored before its steps were kept);
-- Cantidad and Importe: the goods an averaged cost took in, in cost units;
-- Existencia: the stock an averaged cost met, in base units (whole cost units in steps written
-- before its fraction was kept); Entrada: what the operation's stock lines moved of the product
-- in warehouses and sales floors, in base units (0 on a figure set outside any operation).
CREATE TABLE IF NOT EXISTS CambiosCosto (
    IdMov INTEGER NOT NULL,
    Paso INTEGER NOT NULL,
    IdProducto INTEGER NOT NULL,
    IdPrecio INTEGER NOT NULL,
    Anterior NUMERIC(19,4),
    Nuevo NUMERIC(19,4),
    Orden INTEGER NOT NULL DEFAULT 0,
    Regla SMALLINT NOT NULL DEFAULT 0,
    Cantidad NUMERIC(19,6),
    Importe NUMERIC(19,4),
    Existencia NUMERIC(19,6),
    Entrada NUMERIC(19,6),
    PRIMARY KEY (IdMov, Paso)
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_CambiosCosto_Orden ON CambiosCosto (IdProducto, IdPrecio, Orden) WHERE Paso > 0;

-- Stock

CREATE TABLE IF NOT EXISTS MovPVenta (
    IdMovPV INTEGER NOT NULL PRIMARY KEY,
    IdMov INTEGER,
    IdPVenta INTEGER,
    IdDocRg INTEGER,
    NDoc BIGINT,
    Fecha DATE,
    Motivo {TEXTO 500},
    TipoM SMALLINT,
    Estado SMALLINT
);
CREATE INDEX IF NOT EXISTS ix_MovPVenta_IdMov ON MovPVenta (IdMov);
CREATE INDEX IF NOT EXISTS ix_MovPVenta_Fecha ON MovPVenta (Fecha);
CREATE INDEX IF NOT EXISTS ix_MovPVenta_IdPVenta ON MovPVenta (IdPVenta);
CREATE INDEX IF NOT EXISTS ix_MovPVenta_Documento ON MovPVenta (IdDocRg, NDoc);
CREATE INDEX IF NOT EXISTS ix_MovPVenta_Pendiente ON MovPVenta (IdMov) WHERE Estado = 3;

CREATE TABLE IF NOT EXISTS DetalleMovPVenta (
    IdDetMovPV INTEGER NOT NULL PRIMARY KEY,
    IdMovPV INTEGER,
    IdProducto INTEGER,
    Cantidad NUMERIC(19,6),
    Saldo NUMERIC(19,6),
    IdDerivadoDet INTEGER DEFAULT 0,
    Valor1 {TEXTO 50}
);
CREATE INDEX IF NOT EXISTS ix_DetalleMovPVenta_IdMovPV ON DetalleMovPVenta (IdMovPV);
CREATE INDEX IF NOT EXISTS ix_DetalleMovPVenta_IdProducto ON DetalleMovPVenta (IdProducto);
CREATE INDEX IF NOT EXISTS ix_DetalleMovPVenta_ProductoLinea ON DetalleMovPVenta (IdProducto, IdDetMovPV);

CREATE TABLE IF NOT EXISTS MovPVLote (
    IdDetMovPV INTEGER NOT NULL,
    IdLote INTEGER NOT NULL,
    Cantidad NUMERIC(19,6),
    PRIMARY KEY (IdDetMovPV, IdLote)
);
CREATE INDEX IF NOT EXISTS ix_MovPVLote_IdLote ON MovPVLote (IdLote);

CREATE TABLE IF NOT EXISTS ExistenciaPVenta (
    IdPVenta INTEGER NOT NULL,
    IdProducto INTEGER NOT NULL,
    IdLote INTEGER NOT NULL,
    Existencia NUMERIC(19,6),
    Ubicacion {TEXTO 100},
    IdDerivadoDet INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (IdPVenta, IdProducto, IdLote, IdDerivadoDet)
);
CREATE INDEX IF NOT EXISTS ix_ExistenciaPVenta_IdProducto ON ExistenciaPVenta (IdProducto, IdLote);

CREATE TABLE IF NOT EXISTS ExistenciaTemp (
    IdLlave INTEGER,
    Tipo SMALLINT,
    IdProducto INTEGER,
    IdLote INTEGER,
    Contador NUMERIC(19,6)
);
CREATE INDEX IF NOT EXISTS ix_ExistenciaTemp_IdProducto ON ExistenciaTemp (IdProducto);

CREATE TABLE IF NOT EXISTS IngresoMovil (
    IdProducto INTEGER,
    IdDerivado INTEGER,
    Cantidad NUMERIC(19,6)
);

-- Client and supplier accounts

CREATE TABLE IF NOT EXISTS CuentasC (
    IdCuenta INTEGER NOT NULL PRIMARY KEY,
    IdMov INTEGER,
    IdCliente INTEGER,
    Fecha DATE,
    Saldo NUMERIC(19,4),
    TipoM SMALLINT,
    FechaV DATE,
    Monto NUMERIC(19,4),
    Descrip {TEXTO 500}
);
CREATE INDEX IF NOT EXISTS ix_CuentasC_IdMov ON CuentasC (IdMov);
CREATE INDEX IF NOT EXISTS ix_CuentasC_IdCliente ON CuentasC (IdCliente);

CREATE TABLE IF NOT EXISTS AbonosC (
    IdMov INTEGER NOT NULL,
    IdCuenta INTEGER NOT NULL,
    IdDocRg INTEGER,
    NDoc BIGINT,
    Fecha DATE,
    Abono NUMERIC(19,4),
    Saldo NUMERIC(19,4),
    TipoM SMALLINT,
    Estado INTEGER,
    {IDENTIDAD IdAbono}
);
CREATE INDEX IF NOT EXISTS ix_AbonosC_IdMov ON AbonosC (IdMov, IdCuenta);
CREATE INDEX IF NOT EXISTS ix_AbonosC_IdCuenta ON AbonosC (IdCuenta);
CREATE INDEX IF NOT EXISTS ix_AbonosC_Estado ON AbonosC (Estado);
CREATE INDEX IF NOT EXISTS ix_AbonosC_Documento ON AbonosC (IdDocRg, NDoc);

CREATE TABLE IF NOT EXISTS CuentasP (
    IdCuenta INTEGER NOT NULL PRIMARY KEY,
    IdMov INTEGER,
    IdProveedor INTEGER,
    Fecha DATE,
    Saldo NUMERIC(19,4),
    TipoM SMALLINT,
    FechaV DATE,
    Monto NUMERIC(19,4),
    Descrip {TEXTO 500}
);
CREATE INDEX IF NOT EXISTS ix_CuentasP_IdMov ON CuentasP (IdMov);
CREATE INDEX IF NOT EXISTS ix_CuentasP_IdProveedor ON CuentasP (IdProveedor);

CREATE TABLE IF NOT EXISTS AbonosP (
    IdMov INTEGER NOT NULL,
    IdCuenta INTEGER NOT NULL,
    IdDocRg INTEGER,
    NDoc BIGINT,
    Fecha DATE,
    Abono NUMERIC(19,4),
    Saldo NUMERIC(19,4),
    TipoM SMALLINT,
    Estado INTEGER,
    {IDENTIDAD IdAbono}
);
CREATE INDEX IF NOT EXISTS ix_AbonosP_IdMov ON AbonosP (IdMov, IdCuenta);
CREATE INDEX IF NOT EXISTS ix_AbonosP_IdCuenta ON AbonosP (IdCuenta);
CREATE INDEX IF NOT EXISTS ix_AbonosP_Estado ON AbonosP (Estado);
CREATE INDEX IF NOT EXISTS ix_AbonosP_Documento ON AbonosP (IdDocRg, NDoc);

-- The balance a payment in collection showed before its document was collected (Parte 1
-- clients, 2 suppliers); the collection's annulment shows it again.
CREATE TABLE IF NOT EXISTS SaldosEnCobro (
    Parte SMALLINT NOT NULL,
    IdAbono INTEGER NOT NULL,
    Saldo NUMERIC(19,4),
    PRIMARY KEY (Parte, IdAbono)
);

CREATE TABLE IF NOT EXISTS NotasCredito (
    IdDoc INTEGER NOT NULL PRIMARY KEY,
    IdMov INTEGER,
    Id INTEGER,
    NDoc BIGINT,
    Monto NUMERIC(19,4),
    Liquidado NUMERIC(19,4),
    Estado SMALLINT,
    Tipo SMALLINT,
    Razon {TEXTO 500},
    Valor1 {TEXTO 4000}
);
CREATE INDEX IF NOT EXISTS ix_NotasCredito_IdMov ON NotasCredito (IdMov);
CREATE INDEX IF NOT EXISTS ix_NotasCredito_Id ON NotasCredito (Id, Tipo);

CREATE TABLE IF NOT EXISTS NotasDebito (
    IdDoc INTEGER NOT NULL PRIMARY KEY,
    IdMov INTEGER,
    Id INTEGER,
    NDoc BIGINT,
    Monto NUMERIC(19,4),
    Liquidado NUMERIC(19,4),
    Estado SMALLINT,
    Tipo SMALLINT,
    Razon {TEXTO 500}
);
CREATE INDEX IF NOT EXISTS ix_NotasDebito_IdMov ON NotasDebito (IdMov);
CREATE INDEX IF NOT EXISTS ix_NotasDebito_Id ON NotasDebito (Id, Tipo);

CREATE TABLE IF NOT EXISTS MovNtCredito (
    IdMovNC INTEGER NOT NULL PRIMARY KEY,
    IdMov INTEGER,
    IdNtCredito INTEGER,
    Monto NUMERIC(19,4)
);
CREATE INDEX IF NOT EXISTS ix_MovNtCredito_IdMov ON MovNtCredito (IdMov);
CREATE INDEX IF NOT EXISTS ix_MovNtCredito_IdNtCredito ON MovNtCredito (IdNtCredito);

-- Cash, payment documents and banks

CREATE TABLE IF NOT EXISTS Cajas (
    IdCaja INTEGER NOT NULL PRIMARY KEY,
    IdPVenta INTEGER,
    Caja {TEXTO 100},
    Balance NUMERIC(19,4),
    Estado SMALLINT,
    IdResolucion INTEGER,
    DocVenta INTEGER
);

CREATE TABLE IF NOT EXISTS MovCaja (
    IdMovCaja INTEGER NOT NULL PRIMARY KEY,
    IdMov INTEGER,
    IdCaja INTEGER,
    IdDocRg INTEGER,
    NDoc BIGINT,
    Fecha DATE,
    Motivo {TEXTO 500},
    TipoM SMALLINT,
    Estado SMALLINT
);
CREATE INDEX IF NOT EXISTS ix_MovCaja_IdMov ON MovCaja (IdMov);
CREATE INDEX IF NOT EXISTS ix_MovCaja_Fecha ON MovCaja (Fecha);
CREATE INDEX IF NOT EXISTS ix_MovCaja_IdCaja ON MovCaja (IdCaja);
CREATE INDEX IF NOT EXISTS ix_MovCaja_Documento ON MovCaja (IdDocRg, NDoc);
-- A register's statement of one day.
CREATE INDEX IF NOT EXISTS ix_MovCaja_CajaFecha ON MovCaja (IdCaja, Fecha);

CREATE TABLE IF NOT EXISTS DetalleMovCaja (
    {IDENTIDAD IdDetMovCaja},
    IdMovCaja INTEGER,
    IdDocPago INTEGER,
    IdPago INTEGER,
    Monto NUMERIC(19,4),
    Saldo NUMERIC(19,4),
    EstadoDoc SMALLINT
);
CREATE INDEX IF NOT EXISTS ix_DetalleMovCaja_IdMovCaja ON DetalleMovCaja (IdMovCaja);
CREATE INDEX IF NOT EXISTS ix_DetalleMovCaja_IdDocPago ON DetalleMovCaja (IdDocPago);

CREATE TABLE IF NOT EXISTS DocPago (
    IdDocPago INTEGER NOT NULL PRIMARY KEY,
    IdEmisor INTEGER,
    NDoc BIGINT,
    FechaV DATE,
    Info {TEXTO 200},
    Estado SMALLINT
);
-- The documents held in registers are few beside those that left long ago.
CREATE INDEX IF NOT EXISTS ix_DocPago_Estado ON DocPago (Estado);

CREATE TABLE IF NOT EXISTS MovDocPago (
    {IDENTIDAD IdMovDocPago},
    IdDocPago INTEGER,
    IdDetMov INTEGER,
    Origen SMALLINT,
    IdOrigen INTEGER,
    Estado SMALLINT
);
-- A document's rows are found by this index; its newest place is read from the index alone.
CREATE INDEX IF NOT EXISTS ix_MovDocPago_Ultimo ON MovDocPago (IdDocPago, IdMovDocPago);
CREATE INDEX IF NOT EXISTS ix_MovDocPago_IdDetMov ON MovDocPago (IdDetMov, Origen);

CREATE TABLE IF NOT EXISTS MovGastos (
    IdMovGasto INTEGER NOT NULL PRIMARY KEY,
    IdMov INTEGER,
    IdGasto INTEGER,
    Monto NUMERIC(19,4)
);
CREATE INDEX IF NOT EXISTS ix_MovGastos_IdMov ON MovGastos (IdMov);

CREATE TABLE IF NOT EXISTS Cuentas (
    IdCuenta INTEGER NOT NULL PRIMARY KEY,
    IdEmisor INTEGER,
    Numero {TEXTO 50},
    Nombre {TEXTO 100},
    Descripcion {TEXTO 500},
    Balance NUMERIC(19,4),
    Estado SMALLINT,
    Moneda SMALLINT
);

CREATE TABLE IF NOT EXISTS MovCuentas (
    IdMovCuenta INTEGER NOT NULL PRIMARY KEY,
    IdMov INTEGER,
    IdCuenta INTEGER,
    IdPago INTEGER,
    NDoc BIGINT,
    Fecha DATE,
    Descripcion {TEXTO 500},
    TipoM SMALLINT,
    Estado SMALLINT
);
CREATE INDEX IF NOT EXISTS ix_MovCuentas_IdMov ON MovCuentas (IdMov);
CREATE INDEX IF NOT EXISTS ix_MovCuentas_Fecha ON MovCuentas (Fecha);
CREATE INDEX IF NOT EXISTS ix_MovCuentas_IdCuenta ON MovCuentas (IdCuenta);

CREATE TABLE IF NOT EXISTS DetalleMovCuenta (
    {IDENTIDAD IdDetMovCuenta},
    IdMovCuenta INTEGER,
    IdDocPago INTEGER,
    IdPago INTEGER,
    Monto NUMERIC(19,4),
    Saldo NUMERIC(19,4),
    EstadoDoc SMALLINT
);
CREATE INDEX IF NOT EXISTS ix_DetalleMovCuenta_IdMovCuenta ON DetalleMovCuenta (IdMovCuenta);
CREATE INDEX IF NOT EXISTS ix_DetalleMovCuenta_IdDocPago ON DetalleMovCuenta (IdDocPago);

-- Route sellers

CREATE TABLE IF NOT EXISTS CuadreVendedores (
    IdCuadre INTEGER NOT NULL PRIMARY KEY,
    IdVendedor INTEGER,
    Fecha DATE,
    Hora VARCHAR(12),
    IdDoc INTEGER,
    NDoc {TEXTO 20},
    IdMov INTEGER,
    Diferencia NUMERIC(19,4),
    Estado SMALLINT,
    IdMov2 INTEGER,
    DiferenciaM NUMERIC(19,4)
);
CREATE INDEX IF NOT EXISTS ix_CuadreVendedores_IdVendedor ON CuadreVendedores (IdVendedor);
CREATE INDEX IF NOT EXISTS ix_CuadreVendedores_IdMov ON CuadreVendedores (IdMov);
CREATE INDEX IF NOT EXISTS ix_CuadreVendedores_IdMov2 ON CuadreVendedores (IdMov2);

-- Workshop

CREATE TABLE IF NOT EXISTS OrdenesServicio (
    IdOrdenServicio INTEGER NOT NULL PRIMARY KEY,
    IdCliente INTEGER,
    IdDocRg INTEGER,
    NDoc BIGINT,
    IdMov INTEGER,
    IdVenta INTEGER,
    IdMovPV INTEGER,
    Problema {TEXTO 2000},
    Observaciones {TEXTO 2000},
    Valor1 {TEXTO 200},
    Valor2 {TEXTO 200},
    Fecha DATE,
    FechaE DATE,
    Estado SMALLINT,
    EstadoInterno SMALLINT
);
CREATE INDEX IF NOT EXISTS ix_OrdenesServicio_IdCliente ON OrdenesServicio (IdCliente);
CREATE INDEX IF NOT EXISTS ix_OrdenesServicio_IdMov ON OrdenesServicio (IdMov);
CREATE INDEX IF NOT EXISTS ix_OrdenesServicio_Documento ON OrdenesServicio (IdDocRg, NDoc);

-- The change stamp of each service order that was saved: a station saving an order it loaded
-- before another's save finds the stamp raised.
CREATE TABLE IF NOT EXISTS CambiosOrdenS (
    IdOrdenServicio INTEGER NOT NULL PRIMARY KEY,
    Cambio INTEGER NOT NULL
);

-- What an operation took from another document, so that its annulment gives it back: the
-- workshop order a sale billed (with the order's parts movement before it), the remainder of a
-- purchase line a receipt received, the shipment a purchase loaded.
CREATE TABLE IF NOT EXISTS DocumentosTomados (
    IdMov INTEGER NOT NULL,
    Tipo SMALLINT NOT NULL,
    IdDocumento INTEGER NOT NULL,
    Cantidad NUMERIC(19,6),
    Anterior INTEGER,
    PRIMARY KEY (IdMov, Tipo, IdDocumento)
);

CREATE TABLE IF NOT EXISTS ServiciosOrdenS (
    IdOrdenServicio INTEGER,
    IdServicio INTEGER,
    Cantidad NUMERIC(19,6),
    IdEstado SMALLINT,
    Observaciones {TEXTO 1000}
);
CREATE INDEX IF NOT EXISTS ix_ServiciosOrdenS_IdOrdenServicio ON ServiciosOrdenS (IdOrdenServicio);

CREATE TABLE IF NOT EXISTS EstadosOrdenS (
    IdEstado SMALLINT NOT NULL PRIMARY KEY,
    Descrip {TEXTO 50}
);

CREATE TABLE IF NOT EXISTS Documentacion (
    {IDENTIDAD IdDoc},
    IdProducto INTEGER,
    Documento {TEXTO 200},
    Archivo {TEXTO 1000}
);
CREATE INDEX IF NOT EXISTS ix_Documentacion_IdProducto ON Documentacion (IdProducto);

-- Partners

CREATE TABLE IF NOT EXISTS Proveedores (
    IdProveedor INTEGER NOT NULL PRIMARY KEY,
    Codigo {TEXTO 50},
    Proveedor {TEXTO 200},
    Direccion {TEXTO 500},
    Tel {TEXTO 100},
    Contacto {TEXTO 200},
    Estado SMALLINT,
    Valor1 {TEXTO 200}
);
CREATE INDEX IF NOT EXISTS ix_Proveedores_Codigo ON Proveedores (Codigo);

CREATE TABLE IF NOT EXISTS Clientes (
    IdCliente INTEGER NOT NULL PRIMARY KEY,
    IdTipoC INTEGER,
    Nombres {TEXTO 200},
    Apellidos {TEXTO 200},
    Direccion {TEXTO 500},
    Nit {TEXTO 50},
    Tel {TEXTO 100},
    Estado SMALLINT,
    Valor1 {TEXTO 200},
    CreditoMax NUMERIC(19,4),
    NDias INTEGER,
    Empresa {TEXTO 200},
    Codigo {TEXTO 50}
);
CREATE INDEX IF NOT EXISTS ix_Clientes_Codigo ON Clientes (Codigo);
CREATE INDEX IF NOT EXISTS ix_Clientes_Nit ON Clientes (Nit);
CREATE INDEX IF NOT EXISTS ix_Clientes_IdTipoC ON Clientes (IdTipoC);

CREATE TABLE IF NOT EXISTS Campos (
    IdCampo INTEGER NOT NULL PRIMARY KEY,
    Descrip {TEXTO 100},
    Identidad SMALLINT,
    Tipo SMALLINT
);

CREATE TABLE IF NOT EXISTS DatosCampos (
    IdCampo INTEGER NOT NULL,
    IdIdentidad INTEGER NOT NULL,
    Dato {TEXTO 500},
    PRIMARY KEY (IdCampo, IdIdentidad)
);
CREATE INDEX IF NOT EXISTS ix_DatosCampos_IdIdentidad ON DatosCampos (IdIdentidad);

CREATE TABLE IF NOT EXISTS Vendedores (
    IdVendedor INTEGER NOT NULL PRIMARY KEY,
    Nombres {TEXTO 200},
    Apellidos {TEXTO 200},
    Comision NUMERIC(19,6),
    IdPVenta INTEGER,
    Estado SMALLINT,
    IdComision INTEGER,
    Codigo {TEXTO 50},
    IdUsuario INTEGER,
    IdRuta INTEGER
);
CREATE INDEX IF NOT EXISTS ix_Vendedores_Codigo ON Vendedores (Codigo);

CREATE TABLE IF NOT EXISTS VendedoresClientes (
    IdVendedor INTEGER NOT NULL,
    IdCliente INTEGER NOT NULL,
    PRIMARY KEY (IdVendedor, IdCliente)
);
CREATE INDEX IF NOT EXISTS ix_VendedoresClientes_IdCliente ON VendedoresClientes (IdCliente);

CREATE TABLE IF NOT EXISTS PVentas (
    IdPVenta INTEGER NOT NULL PRIMARY KEY,
    PVenta {TEXTO 200},
    TipoPv INTEGER,
    Estado SMALLINT
);
CREATE INDEX IF NOT EXISTS ix_PVentas_TipoPv ON PVentas (TipoPv);

CREATE TABLE IF NOT EXISTS Comisiones (
    IdComision INTEGER NOT NULL PRIMARY KEY,
    Descrip {TEXTO 100}
);

CREATE TABLE IF NOT EXISTS DetalleComision (
    IdDetComision INTEGER NOT NULL PRIMARY KEY,
    IdComision INTEGER,
    IdEntidad INTEGER,
    IdDerivado INTEGER,
    IdTipo SMALLINT,
    Comision NUMERIC(19,6),
    TipoC SMALLINT
);
CREATE INDEX IF NOT EXISTS ix_DetalleComision_IdComision ON DetalleComision (IdComision);
CREATE INDEX IF NOT EXISTS ix_DetalleComision_Plan ON DetalleComision (IdComision, IdTipo, IdEntidad, IdDerivado);

CREATE TABLE IF NOT EXISTS PuntosProducto (
    IdProducto INTEGER NOT NULL,
    IdDerivado INTEGER NOT NULL,
    PuntosC NUMERIC(19,6),
    PuntosA NUMERIC(19,6),
    PRIMARY KEY (IdProducto, IdDerivado)
);

-- NDoc second and NAuto fifth: a register's new invoice type, inserted without a column list
-- as (key, 1, 'Factura', 7, 0), starts at number 1 and is advanced by the cash desk.
CREATE TABLE IF NOT EXISTS DocumentosRg (
    IdDocRg INTEGER NOT NULL PRIMARY KEY,
    NDoc BIGINT,
    Documento {TEXTO 100},
    TipoD SMALLINT,
    NAuto SMALLINT
);

-- The highest number any row of a document type was stored with: a number past it is free.
-- Written by the database itself (triggers) and by the claim of a number; kept apart from
-- DocumentosRg, whose column order writers that list no columns rely on.
CREATE TABLE IF NOT EXISTS NumerosDocumento (
    IdDocRg INTEGER NOT NULL PRIMARY KEY,
    NDocMaximo BIGINT NOT NULL DEFAULT 0
);

-- Small catalogues

CREATE TABLE IF NOT EXISTS Familias (
    IdFamilia INTEGER NOT NULL PRIMARY KEY,
    Familia {TEXTO 100},
    Estado SMALLINT
);

CREATE TABLE IF NOT EXISTS Marcas (
    IdMarca INTEGER NOT NULL PRIMARY KEY,
    Marca {TEXTO 100},
    Estado SMALLINT
);

CREATE TABLE IF NOT EXISTS TipoClientes (
    IdTipoC INTEGER NOT NULL PRIMARY KEY,
    Cliente {TEXTO 100},
    Estado SMALLINT,
    NCodigo INTEGER
);

CREATE TABLE IF NOT EXISTS Emisores (
    IdEmisor INTEGER NOT NULL PRIMARY KEY,
    Emisor {TEXTO 100},
    TipoE SMALLINT
);

CREATE TABLE IF NOT EXISTS Gastos (
    IdGasto INTEGER NOT NULL PRIMARY KEY,
    Gasto {TEXTO 100},
    Tipo SMALLINT
);

CREATE TABLE IF NOT EXISTS Genericos (
    IdGen INTEGER NOT NULL PRIMARY KEY,
    Generico {TEXTO 100}
);

CREATE TABLE IF NOT EXISTS Rutas (
    IdRuta INTEGER NOT NULL PRIMARY KEY,
    Ruta {TEXTO 100},
    Estado SMALLINT
);

CREATE TABLE IF NOT EXISTS Misc (
    IdMisc INTEGER NOT NULL PRIMARY KEY,
    Misc {TEXTO 100},
    Descripcion {TEXTO 500},
    Valor1 {TEXTO 10}
);

CREATE TABLE IF NOT EXISTS Resoluciones (
    {IDENTIDAD IdResolucion},
    Resolucion {TEXTO 100},
    Fecha DATE,
    Serie {TEXTO 50},
    Del BIGINT,
    Al BIGINT,
    Estado SMALLINT
);

CREATE TABLE IF NOT EXISTS Pagos (
    IdPago INTEGER NOT NULL PRIMARY KEY,
    Pago {TEXTO 100}
);

-- The schema version this program wrote.
CREATE TABLE IF NOT EXISTS VersionEsquema (
    Version INTEGER NOT NULL
);
