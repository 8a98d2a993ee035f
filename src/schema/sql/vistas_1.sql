-- 101
CREATE VIEW VWAbonosC AS
SELECT CuentasC.IdCliente, Clientes.Nombres, Clientes.Apellidos, Clientes.Nit, Clientes.CreditoMax,
       Clientes.NDias, CuentasC.Fecha, CuentasC.Saldo, AbonosC.NDoc, AbonosC.IdMov,
       AbonosC.Fecha AS FechaAbono, AbonosC.Abono, AbonosC.TipoM, CuentasC.FechaV, AbonosC.IdDocRg,
       DocumentosRg.Documento, CuentasC.IdCuenta, AbonosC.Estado, AbonosC.Saldo AS SaldoA,
       Clientes.Codigo, MovCaja.Motivo
FROM CuentasC
JOIN AbonosC ON AbonosC.IdCuenta = CuentasC.IdCuenta
JOIN Clientes ON Clientes.IdCliente = CuentasC.IdCliente
JOIN DocumentosRg ON DocumentosRg.IdDocRg = AbonosC.IdDocRg
JOIN MovCaja ON MovCaja.IdMov = AbonosC.IdMov

-- 102
CREATE VIEW VWAbonosP AS
SELECT AbonosP.Abono, AbonosP.TipoM, Movimientos.IdLLave, Movimientos.IdUsuario, Movimientos.Fecha,
       AbonosP.Saldo, Movimientos.Tablas, Movimientos.Hora, AbonosP.NDoc, AbonosP.Fecha AS FechaAbono,
       CuentasP.IdCuenta, CuentasP.Fecha AS FechaCuenta, CuentasP.FechaV, DocumentosRg.Documento,
       Proveedores.Codigo, Proveedores.Proveedor, DocumentosRg.IdDocRg, AbonosP.IdMov, AbonosP.Estado,
       Movimientos.Descripcion
FROM AbonosP
JOIN Movimientos ON Movimientos.IdMov = AbonosP.IdMov
JOIN Usuarios ON Usuarios.IdUsuario = Movimientos.IdUsuario
JOIN CuentasP ON CuentasP.IdCuenta = AbonosP.IdCuenta
JOIN DocumentosRg ON DocumentosRg.IdDocRg = AbonosP.IdDocRg
JOIN Proveedores ON Proveedores.IdProveedor = CuentasP.IdProveedor

-- 103
CREATE VIEW VWCheques AS
WITH Ultimo AS (
    SELECT MovDocPago.IdDocPago, MovDocPago.IdDetMov, MovDocPago.Origen, MovDocPago.IdOrigen
    FROM MovDocPago
    JOIN (SELECT IdDocPago, MAX(IdMovDocPago) AS IdMovDocPago FROM MovDocPago GROUP BY IdDocPago) Mx
      ON Mx.IdMovDocPago = MovDocPago.IdMovDocPago)
SELECT MovCaja.Motivo AS Descrip, MovCaja.Fecha AS FechaPago, Pagos.Pago, DocPago.IdDocPago,
       DocPago.IdEmisor, DocPago.NDoc, DocPago.FechaV, DocPago.Info, DocPago.Estado, Ultimo.IdOrigen,
       MovCaja.IdMov, DetalleMovCaja.Monto, DetalleMovCaja.IdDetMovCaja AS MaxIdDet, Ultimo.Origen,
       DetalleMovCaja.IdPago
FROM DocPago
JOIN DetalleMovCaja ON DetalleMovCaja.IdDocPago = DocPago.IdDocPago
JOIN Ultimo ON Ultimo.IdDocPago = DocPago.IdDocPago AND Ultimo.IdDetMov = DetalleMovCaja.IdDetMovCaja
           AND Ultimo.Origen = 1
JOIN Pagos ON Pagos.IdPago = DetalleMovCaja.IdPago
JOIN MovCaja ON MovCaja.IdMovCaja = DetalleMovCaja.IdMovCaja
UNION
SELECT MovCuentas.Descripcion, MovCuentas.Fecha, Pagos.Pago, DocPago.IdDocPago, DocPago.IdEmisor,
       DocPago.NDoc, DocPago.FechaV, DocPago.Info, DocPago.Estado, Ultimo.IdOrigen, MovCuentas.IdMov,
       DetalleMovCuenta.Monto, DetalleMovCuenta.IdDetMovCuenta, Ultimo.Origen, DetalleMovCuenta.IdPago
FROM DocPago
JOIN DetalleMovCuenta ON DetalleMovCuenta.IdDocPago = DocPago.IdDocPago
JOIN Ultimo ON Ultimo.IdDocPago = DocPago.IdDocPago AND Ultimo.IdDetMov = DetalleMovCuenta.IdDetMovCuenta
           AND Ultimo.Origen = 2
JOIN Pagos ON Pagos.IdPago = DetalleMovCuenta.IdPago
JOIN MovCuentas ON MovCuentas.IdMovCuenta = DetalleMovCuenta.IdMovCuenta

-- 104
CREATE VIEW VWCompras AS
SELECT Compras.*, Proveedores.Proveedor, DocumentosRg.Documento
FROM DocumentosRg
JOIN Compras ON Compras.IdDocRg = DocumentosRg.IdDocRg
JOIN Proveedores ON Proveedores.IdProveedor = Compras.IdProveedor
WHERE Compras.Estado IN (1, 3)

-- 105
CREATE VIEW VWComprasCuentas AS
SELECT Compras.*, CuentasP.IdCuenta, CuentasP.Fecha AS FechaCuentasP, CuentasP.Saldo, CuentasP.TipoM,
       CuentasP.FechaV
FROM CuentasP
JOIN Compras ON Compras.IdMov = CuentasP.IdMov

-- 106
CREATE VIEW VWCorteCaja AS
SELECT MovCaja.IdMovCaja, MovCaja.IdMov, MovCaja.IdCaja, MovCaja.IdDocRg, MovCaja.NDoc AS NDocCaja,
       MovCaja.Fecha, MovCaja.Motivo, MovCaja.TipoM, MovCaja.Estado, DetalleMovCaja.IdPago, Pagos.Pago,
       DetalleMovCaja.IdDetMovCaja, DetalleMovCaja.Monto, DocumentosRg.Documento, DetalleMovCaja.Saldo,
       Cajas.Caja, Movimientos.Hora, DocPago.IdEmisor, DocPago.NDoc AS DocPagoNDoc, DocPago.FechaV,
       DocPago.Estado AS DocPagoEstado, DocPago.Info, DetalleMovCaja.IdDocPago
FROM MovCaja
JOIN DocumentosRg ON DocumentosRg.IdDocRg = MovCaja.IdDocRg
JOIN DetalleMovCaja ON DetalleMovCaja.IdMovCaja = MovCaja.IdMovCaja
JOIN Pagos ON Pagos.IdPago = DetalleMovCaja.IdPago
JOIN Cajas ON Cajas.IdCaja = MovCaja.IdCaja
JOIN DocPago ON DocPago.IdDocPago = DetalleMovCaja.IdDocPago
JOIN Movimientos ON Movimientos.IdMov = MovCaja.IdMov
WHERE MovCaja.Estado = 1

-- 107
CREATE VIEW VWCuentas AS
SELECT DocPago.IdDocPago, DetalleMovCuenta.IdPago, DocPago.IdEmisor, DocPago.Info, DocPago.FechaV,
       DocPago.NDoc, DetalleMovCuenta.Monto, DetalleMovCuenta.IdMovCuenta
FROM DetalleMovCuenta
JOIN DocPago ON DocPago.IdDocPago = DetalleMovCuenta.IdDocPago

-- 108
CREATE VIEW VWCuentasC AS
SELECT Movimientos.IdLLave, Movimientos.IdUsuario, Movimientos.Hora, Ventas.Valor1, Ventas.Descuento,
       Ventas.IdPVenta, Ventas.IdVenta, CuentasC.FechaV, CuentasC.Saldo, CuentasC.IdCliente,
       CuentasC.IdCuenta, CuentasC.TipoM, CuentasC.Descrip, Clientes.Nombres, Clientes.Apellidos,
       Clientes.Tel, Clientes.Valor1 AS ValorC, Ventas.NDoc, Ventas.Fecha, Ventas.IdDocRg,
       DocumentosRg.Documento, Ventas.IdMov, Clientes.Direccion, CuentasC.Monto,
       COALESCE(Cobro.EnCobro, 0) AS EnCobro, TipoClientes.Cliente AS TipoCliente, Clientes.Codigo
FROM Movimientos
JOIN CuentasC ON CuentasC.IdMov = Movimientos.IdMov
JOIN Ventas ON Ventas.IdMov = Movimientos.IdMov
JOIN Clientes ON Clientes.IdCliente = CuentasC.IdCliente
JOIN TipoClientes ON TipoClientes.IdTipoC = Clientes.IdTipoC
JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg
LEFT JOIN (SELECT IdCuenta, ROUND(SUM(Abono), 4) AS EnCobro FROM AbonosC WHERE TipoM = 3
           GROUP BY IdCuenta) Cobro ON Cobro.IdCuenta = CuentasC.IdCuenta
WHERE CuentasC.Saldo > 0

-- 109
CREATE VIEW VWCuentasP AS
SELECT CASE WHEN Compras.IdCompra IS NULL THEN NotasDebito.IdDoc ELSE Compras.IdCompra END AS IdCompra,
       CuentasP.Monto,
       CASE WHEN Compras.IdCompra IS NULL THEN 0 ELSE Compras.Descuento END AS Descuento,
       Compras.Valor1,
       CASE WHEN Compras.IdCompra IS NULL THEN 1 ELSE Compras.TC END AS TC,
       Movimientos.IdLLave, Movimientos.IdUsuario, Movimientos.Fecha AS FechaMov, Movimientos.Hora,
       CuentasP.IdCuenta, Movimientos.IdMov, CuentasP.Saldo, CuentasP.FechaV, CuentasP.Descrip,
       CuentasP.TipoM, Proveedores.Proveedor,
       CASE WHEN Compras.IdCompra IS NULL THEN NotasDebito.NDoc ELSE Compras.NDoc END AS NDoc,
       CASE WHEN Compras.IdCompra IS NULL THEN CuentasP.Fecha ELSE Compras.Fecha END AS Fecha,
       CASE WHEN Compras.IdCompra IS NULL THEN NotasDebito.Estado ELSE Compras.Estado END AS Estado,
       Proveedores.IdProveedor, Proveedores.Codigo,
       CASE WHEN Compras.IdCompra IS NULL THEN 'Nota de Débito' ELSE DocumentosRg.Documento END AS Documento,
       Proveedores.Direccion, Proveedores.Tel
FROM CuentasP
JOIN Movimientos ON Movimientos.IdMov = CuentasP.IdMov
JOIN Proveedores ON Proveedores.IdProveedor = CuentasP.IdProveedor
LEFT JOIN Compras ON Compras.IdMov = CuentasP.IdMov AND Compras.IdProveedor = Proveedores.IdProveedor
LEFT JOIN DocumentosRg ON DocumentosRg.IdDocRg = Compras.IdDocRg
LEFT JOIN NotasDebito ON NotasDebito.IdMov = CuentasP.IdMov

-- 110
CREATE VIEW VWDerivados AS
SELECT Derivados.IdDerivado, Derivados.IdProducto, Derivados.Codigo, Derivados.Derivado,
       Derivados.Cantidad, Derivados.Valor1 AS ValorD, Productos.IdTipo, Productos.IdFamilia,
       Productos.IdMarca, Productos.IdGen, Productos.Producto, Productos.Codigo AS CodigoP,
       Productos.Descripcion, Productos.Costo, Productos.UBase, Productos.Valor1, Familias.Familia,
       Marcas.Marca, Genericos.Generico, Precios.Precio, Precios.Pred, Derivados.Estado, Derivados.CodBar,
       Precios.Descripcion AS "Nombre Precio",
       CASE Precios.TipoP WHEN 1 THEN 'Directo' WHEN 2 THEN '%Ganancia' WHEN 3 THEN '%Descuento' END
           AS "Tipo Precio",
       Precios.TipoP, Precios.CMinima AS CMin, Proveedores.IdProveedor, Proveedores.Proveedor, TipoClientes.Cliente
FROM Derivados
JOIN Productos ON Productos.IdProducto = Derivados.IdProducto
JOIN Familias ON Familias.IdFamilia = Productos.IdFamilia
JOIN Genericos ON Genericos.IdGen = Productos.IdGen
JOIN Marcas ON Marcas.IdMarca = Productos.IdMarca
JOIN Proveedores ON Proveedores.IdProveedor = Productos.IdProveedor
JOIN Precios ON Precios.IdDerivado = Derivados.IdDerivado
JOIN TipoClientes ON TipoClientes.IdTipoC = Precios.IdTipoC
WHERE Derivados.IdDerivado <> 0

-- 111
CREATE VIEW VWDetalleMovPVenta AS
SELECT DetalleMovPVenta.IdMovPV, DetalleMovPVenta.IdProducto, DetalleMovPVenta.Cantidad,
       DetalleMovPVenta.Saldo, DetalleMovPVenta.Valor1, MovPVenta.IdMov, MovPVenta.IdPVenta,
       MovPVenta.IdDocRg, MovPVenta.NDoc, MovPVenta.Fecha, MovPVenta.Motivo, MovPVenta.TipoM,
       PVentas.PVenta, Productos.IdFamilia, Productos.IdMarca, Productos.IdGen, Productos.Codigo,
       Productos.Producto, Productos.UBase, DocumentosRg.Documento, Movimientos.IdUsuario,
       Movimientos.Fecha AS FechaM, Movimientos.Hora, Movimientos.Tablas, Usuarios.Nombre,
       PVentas.TipoPv, Lotes.IdLote, Lotes.FechaV, Lotes.Lote, MovPVenta.Estado, Productos.Costo,
       Productos.CodBar
FROM DetalleMovPVenta
JOIN MovPVenta ON MovPVenta.IdMovPV = DetalleMovPVenta.IdMovPV
JOIN PVentas ON PVentas.IdPVenta = MovPVenta.IdPVenta
JOIN Productos ON Productos.IdProducto = DetalleMovPVenta.IdProducto
JOIN Movimientos ON Movimientos.IdMov = MovPVenta.IdMov
JOIN Usuarios ON Usuarios.IdUsuario = Movimientos.IdUsuario
JOIN DocumentosRg ON DocumentosRg.IdDocRg = MovPVenta.IdDocRg
JOIN MovPVLote ON MovPVLote.IdDetMovPV = DetalleMovPVenta.IdDetMovPV
JOIN Lotes ON Lotes.IdLote = MovPVLote.IdLote

-- 112
CREATE VIEW VWDetalleMovPVentaLotes AS
SELECT DetalleMovPVenta.IdMovPV, DetalleMovPVenta.IdProducto, DetalleMovPVenta.Saldo,
       DetalleMovPVenta.Valor1, MovPVenta.IdMov, MovPVenta.IdPVenta, MovPVenta.IdDocRg, MovPVenta.NDoc,
       MovPVenta.Fecha, MovPVenta.Motivo, MovPVenta.TipoM, PVentas.PVenta, Productos.IdFamilia,
       Productos.IdMarca, Productos.IdGen, Productos.Codigo, Productos.Producto, DocumentosRg.Documento,
       Movimientos.IdUsuario, Movimientos.Fecha AS FechaM, Movimientos.Hora, Movimientos.Tablas,
       Usuarios.Nombre, MovPVLote.IdLote, MovPVLote.Cantidad, PVentas.TipoPv
FROM DetalleMovPVenta
JOIN MovPVenta ON MovPVenta.IdMovPV = DetalleMovPVenta.IdMovPV
JOIN PVentas ON PVentas.IdPVenta = MovPVenta.IdPVenta
JOIN Productos ON Productos.IdProducto = DetalleMovPVenta.IdProducto
JOIN Movimientos ON Movimientos.IdMov = MovPVenta.IdMov
JOIN Usuarios ON Usuarios.IdUsuario = Movimientos.IdUsuario
JOIN DocumentosRg ON DocumentosRg.IdDocRg = MovPVenta.IdDocRg
JOIN MovPVLote ON MovPVLote.IdDetMovPV = DetalleMovPVenta.IdDetMovPV

-- 113
CREATE VIEW VWDetalleOrdenCompra AS
SELECT DetalleOrdenCompra.IdDetOrden, DetalleOrdenCompra.IdOrden, DetalleOrdenCompra.IdProducto,
       DetalleOrdenCompra.IdDerivado, DetalleOrdenCompra.Cantidad, DetalleOrdenCompra.Precio,
       DetalleOrdenCompra.Entregado, DetalleOrdenCompra.IdCliente,
       Clientes.Nombres || ' ' || Clientes.Apellidos AS Cliente, DetalleOrdenCompra.Estado,
       Productos.Producto, Productos.UBase, OrdenesCompra.Descuento, OrdenesCompra.FechaEntrega,
       OrdenesCompra.NDoc AS Ndoc, OrdenesCompra.IdProveedor, Proveedores.Proveedor, OrdenesCompra.Fecha,
       Productos.Codigo, Productos.CodBar
FROM DetalleOrdenCompra
JOIN Productos ON Productos.IdProducto = DetalleOrdenCompra.IdProducto
JOIN OrdenesCompra ON OrdenesCompra.IdOrden = DetalleOrdenCompra.IdOrden
JOIN Proveedores ON Proveedores.IdProveedor = OrdenesCompra.IdProveedor
LEFT JOIN Clientes ON Clientes.IdCliente = DetalleOrdenCompra.IdCliente
WHERE DetalleOrdenCompra.IdDerivado = 0
UNION
SELECT DetalleOrdenCompra.IdDetOrden, DetalleOrdenCompra.IdOrden, DetalleOrdenCompra.IdProducto,
       DetalleOrdenCompra.IdDerivado, DetalleOrdenCompra.Cantidad, DetalleOrdenCompra.Precio,
       DetalleOrdenCompra.Entregado, DetalleOrdenCompra.IdCliente,
       Clientes.Nombres || ' ' || Clientes.Apellidos, DetalleOrdenCompra.Estado, Derivados.Derivado,
       Derivados.Cantidad, OrdenesCompra.Descuento, OrdenesCompra.FechaEntrega, OrdenesCompra.NDoc,
       OrdenesCompra.IdProveedor, Proveedores.Proveedor, OrdenesCompra.Fecha, Derivados.Codigo,
       Derivados.CodBar
FROM DetalleOrdenCompra
JOIN OrdenesCompra ON OrdenesCompra.IdOrden = DetalleOrdenCompra.IdOrden
JOIN Proveedores ON Proveedores.IdProveedor = OrdenesCompra.IdProveedor
JOIN Derivados ON Derivados.IdProducto = DetalleOrdenCompra.IdProducto
              AND Derivados.IdDerivado = DetalleOrdenCompra.IdDerivado
LEFT JOIN Clientes ON Clientes.IdCliente = DetalleOrdenCompra.IdCliente

-- 114
CREATE VIEW VWDMovCuenta AS
SELECT Cuentas.Numero, Cuentas.Nombre, MovCuentas.Fecha, MovCuentas.TipoM, MovCuentas.Descripcion,
       MovCuentas.NDoc, MovCuentas.Estado, Pagos.Pago, DetalleMovCuenta.Monto AS Ingreso, 0 AS Egreso,
       DetalleMovCuenta.Saldo, DocPago.NDoc AS DPNDoc, EmisorDoc.Emisor, Cuentas.IdEmisor,
       Banco.Emisor AS Banco, MovCuentas.IdMov, MovCuentas.IdCuenta
FROM Cuentas
JOIN MovCuentas ON MovCuentas.IdCuenta = Cuentas.IdCuenta
JOIN DetalleMovCuenta ON DetalleMovCuenta.IdMovCuenta = MovCuentas.IdMovCuenta
JOIN DocPago ON DocPago.IdDocPago = DetalleMovCuenta.IdDocPago
JOIN Emisores EmisorDoc ON EmisorDoc.IdEmisor = DocPago.IdEmisor
JOIN Emisores Banco ON Banco.IdEmisor = Cuentas.IdEmisor
JOIN Pagos ON Pagos.IdPago = DetalleMovCuenta.IdPago
WHERE MovCuentas.TipoM = 1 AND MovCuentas.Estado = 1
UNION
SELECT Cuentas.Numero, Cuentas.Nombre, MovCuentas.Fecha, MovCuentas.TipoM, MovCuentas.Descripcion,
       MovCuentas.NDoc, MovCuentas.Estado, Pagos.Pago, 0, DetalleMovCuenta.Monto,
       DetalleMovCuenta.Saldo, DocPago.NDoc, EmisorDoc.Emisor, Cuentas.IdEmisor, Banco.Emisor,
       MovCuentas.IdMov, MovCuentas.IdCuenta
FROM Cuentas
JOIN MovCuentas ON MovCuentas.IdCuenta = Cuentas.IdCuenta
JOIN DetalleMovCuenta ON DetalleMovCuenta.IdMovCuenta = MovCuentas.IdMovCuenta
JOIN DocPago ON DocPago.IdDocPago = DetalleMovCuenta.IdDocPago
JOIN Emisores EmisorDoc ON EmisorDoc.IdEmisor = DocPago.IdEmisor
JOIN Emisores Banco ON Banco.IdEmisor = Cuentas.IdEmisor
JOIN Pagos ON Pagos.IdPago = DetalleMovCuenta.IdPago
WHERE MovCuentas.TipoM = 2 AND MovCuentas.Estado = 1

-- 115
CREATE VIEW VWExistenciaGlobal AS
SELECT Productos.IdProducto, Productos.Producto,
       ROUND(Productos.Costo * 1.0 / NULLIF(Productos.UBase, 0), 4) AS Costo, Productos.Codigo,
       ROUND(SUM(ExistenciaPVenta.Existencia), 6) AS "Existencia G."
FROM Productos
JOIN ExistenciaPVenta ON ExistenciaPVenta.IdProducto = Productos.IdProducto
JOIN PVentas ON PVentas.IdPVenta = ExistenciaPVenta.IdPVenta
WHERE PVentas.TipoPv IN (1, 2)
GROUP BY Productos.IdProducto, Productos.Producto, Productos.Costo, Productos.UBase, Productos.Codigo

-- 116
CREATE VIEW VWExistenciaPVenta AS
SELECT ExistenciaPVenta.IdPVenta, ExistenciaPVenta.IdProducto, ExistenciaPVenta.IdLote,
       ExistenciaPVenta.Existencia, ExistenciaPVenta.Ubicacion, Lotes.Lote, Lotes.FechaV,
       Lotes.Valor1 AS ValorL, Productos.IdTipo, Productos.IdFamilia, Productos.IdMarca, Productos.IdGen,
       Productos.Codigo, Productos.Producto, Productos.Descripcion, Productos.Costo, Productos.UBase,
       Productos.Valor1 AS ValorP, Proveedores.Proveedor, PVentas.PVenta, PVentas.TipoPv,
       Productos.Estado, Marcas.Marca, Familias.Familia, ExistenciaPVenta.IdDerivadoDet, Productos.CodBar
FROM ExistenciaPVenta
JOIN Lotes ON Lotes.IdLote = ExistenciaPVenta.IdLote
JOIN Productos ON Productos.IdProducto = ExistenciaPVenta.IdProducto
JOIN PVentas ON PVentas.IdPVenta = ExistenciaPVenta.IdPVenta
JOIN Marcas ON Marcas.IdMarca = Productos.IdMarca
JOIN Familias ON Familias.IdFamilia = Productos.IdFamilia
JOIN Proveedores ON Proveedores.IdProveedor = Productos.IdProveedor
WHERE Productos.Estado = 1

-- 117
CREATE VIEW VWKardexPV AS
SELECT MovPVenta.IdMovPV, Productos.IdProducto, Productos.Codigo, Productos.Producto, Productos.UBase,
       PVentas.PVenta, PVentas.TipoPv, DetalleMovPVenta.Cantidad AS Ingreso, 0 AS Egreso,
       DetalleMovPVenta.Saldo, MovPVenta.Motivo, MovPVenta.Fecha, MovPVenta.TipoM,
       Movimientos.Fecha AS FechaMov, Movimientos.Hora, DetalleMovPVenta.IdDetMovPV
FROM Productos
JOIN DetalleMovPVenta ON DetalleMovPVenta.IdProducto = Productos.IdProducto
JOIN MovPVenta ON MovPVenta.IdMovPV = DetalleMovPVenta.IdMovPV
JOIN PVentas ON PVentas.IdPVenta = MovPVenta.IdPVenta
JOIN Movimientos ON Movimientos.IdMov = MovPVenta.IdMov
WHERE MovPVenta.TipoM = 1
UNION
SELECT MovPVenta.IdMovPV, Productos.IdProducto, Productos.Codigo, Productos.Producto, Productos.UBase,
       PVentas.PVenta, PVentas.TipoPv, 0, DetalleMovPVenta.Cantidad, DetalleMovPVenta.Saldo,
       MovPVenta.Motivo, MovPVenta.Fecha, MovPVenta.TipoM, Movimientos.Fecha, Movimientos.Hora,
       DetalleMovPVenta.IdDetMovPV
FROM Productos
JOIN DetalleMovPVenta ON DetalleMovPVenta.IdProducto = Productos.IdProducto
JOIN MovPVenta ON MovPVenta.IdMovPV = DetalleMovPVenta.IdMovPV
JOIN PVentas ON PVentas.IdPVenta = MovPVenta.IdPVenta
JOIN Movimientos ON Movimientos.IdMov = MovPVenta.IdMov
WHERE MovPVenta.TipoM = 2

-- 118
CREATE VIEW VWLotesPVenta AS
SELECT ExistenciaPVenta.IdProducto, ExistenciaPVenta.IdLote, Lotes.Lote
FROM Lotes
JOIN ExistenciaPVenta ON ExistenciaPVenta.IdLote = Lotes.IdLote

-- 119
CREATE VIEW VWMovCaja AS
SELECT MovCaja.IdMovCaja, MovCaja.IdMov, MovCaja.IdCaja, MovCaja.IdDocRg, MovCaja.NDoc, MovCaja.Fecha,
       MovCaja.Motivo, MovCaja.TipoM, MovCaja.Estado, Pagos.Pago, DetalleMovCaja.Monto,
       DocumentosRg.Documento, DetalleMovCaja.Saldo, Cajas.Caja, DetalleMovCaja.IdDetMovCaja,
       DocPago.NDoc AS NDocP
FROM MovCaja
JOIN DocumentosRg ON DocumentosRg.IdDocRg = MovCaja.IdDocRg
JOIN DetalleMovCaja ON DetalleMovCaja.IdMovCaja = MovCaja.IdMovCaja
JOIN Pagos ON Pagos.IdPago = DetalleMovCaja.IdPago
JOIN Cajas ON Cajas.IdCaja = MovCaja.IdCaja
JOIN DocPago ON DocPago.IdDocPago = DetalleMovCaja.IdDocPago

-- 120
CREATE VIEW VWMovCuentas AS
SELECT MovCuentas.Fecha, MovCuentas.TipoM, MovCuentas.Descripcion, MovCuentas.NDoc, Cuentas.Numero,
       Cuentas.Nombre, MovCuentas.Estado, DetalleMovCuenta.Monto, MovCuentas.IdCuenta,
       MovCuentas.IdMovCuenta, MovCuentas.IdMov, Pagos.IdPago, Pagos.Pago, DetalleMovCuenta.Saldo,
       DocPago.NDoc AS ND, DocPago.FechaV, DocPago.Info, DetalleMovCuenta.IdDetMovCuenta
FROM MovCuentas
JOIN DetalleMovCuenta ON DetalleMovCuenta.IdMovCuenta = MovCuentas.IdMovCuenta
JOIN Cuentas ON Cuentas.IdCuenta = MovCuentas.IdCuenta
JOIN DocPago ON DocPago.IdDocPago = DetalleMovCuenta.IdDocPago
JOIN Pagos ON Pagos.IdPago = DetalleMovCuenta.IdPago

-- 121
CREATE VIEW VWMovPVenta AS
SELECT MovPVenta.IdMovPV, MovPVenta.IdMov, MovPVenta.IdPVenta, MovPVenta.IdDocRg, MovPVenta.NDoc,
       MovPVenta.Fecha, MovPVenta.Motivo, MovPVenta.TipoM, Movimientos.IdUsuario,
       Movimientos.Fecha AS FechaM, Movimientos.Hora, Movimientos.Tablas, Usuarios.Nombre,
       DocumentosRg.Documento, PVentas.PVenta, MovPVenta.Estado, PVentas.TipoPv, Movimientos.Descripcion
FROM MovPVenta
JOIN Movimientos ON Movimientos.IdMov = MovPVenta.IdMov
JOIN Usuarios ON Usuarios.IdUsuario = Movimientos.IdUsuario
JOIN DocumentosRg ON DocumentosRg.IdDocRg = MovPVenta.IdDocRg
JOIN PVentas ON PVentas.IdPVenta = MovPVenta.IdPVenta
WHERE MovPVenta.Estado IN (1, 3)

-- 122
CREATE VIEW VWNotasCreditoC AS
SELECT Clientes.Nombres || ' ' || Clientes.Apellidos AS Cliente, NotasCredito.NDoc, NotasCredito.Monto,
       NotasCredito.Liquidado, NotasCredito.Razon, NotasCredito.Estado, NotasCredito.IdDoc,
       NotasCredito.IdMov, NotasCredito.Id, NotasCredito.Tipo, Clientes.Codigo
FROM NotasCredito
JOIN Clientes ON Clientes.IdCliente = NotasCredito.Id
WHERE NotasCredito.Tipo = 2

-- 123
CREATE VIEW VWNotasCreditoP AS
SELECT Proveedores.Proveedor, NotasCredito.NDoc, NotasCredito.Monto, NotasCredito.Liquidado,
       NotasCredito.Razon, NotasCredito.Estado, NotasCredito.Tipo, NotasCredito.Id, NotasCredito.IdMov,
       NotasCredito.IdDoc
FROM NotasCredito
JOIN Proveedores ON Proveedores.IdProveedor = NotasCredito.Id
WHERE NotasCredito.Tipo = 1

-- 124
CREATE VIEW VWOrdenesCompra AS
SELECT OrdenesCompra.IdOrden, OrdenesCompra.Fecha, OrdenesCompra.NDoc AS Ndoc, OrdenesCompra.IdProveedor,
       Proveedores.Proveedor, OrdenesCompra.Monto, OrdenesCompra.Descuento, OrdenesCompra.FechaEntrega,
       Pagos.Pago
FROM OrdenesCompra
LEFT JOIN Pagos ON Pagos.IdPago = OrdenesCompra.IdPago
LEFT JOIN Proveedores ON Proveedores.IdProveedor = OrdenesCompra.IdProveedor
