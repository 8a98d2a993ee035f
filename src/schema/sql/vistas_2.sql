-- 125
CREATE VIEW VWPreciosProdDerSer AS
SELECT Precios.IdPrecio, Precios.IdTipo, Precios.IdProSer, Precios.IdDerivado, Precios.IdTipoC,
       Precios.Descripcion, Precios.Precio, Precios.TipoP, Precios.CMinima AS CMin, Precios.Pred,
       Precios.Estado AS EstadoP, Precios.Valor1, Precios.TipoPago, Productos.Codigo, Productos.CodBar,
       Productos.Producto, Productos.Descripcion AS Descrip, Productos.Costo, Productos.UBase,
       Productos.Estado, Familias.Familia, Marcas.Marca,
       CASE WHEN COALESCE(Precios.TipoPago, 0) = 0 THEN 'Cualquiera' ELSE Pagos.Pago END AS pago,
       TipoClientes.Cliente
FROM Familias
JOIN Productos ON Productos.IdFamilia = Familias.IdFamilia
JOIN Marcas ON Marcas.IdMarca = Productos.IdMarca
JOIN Precios ON Precios.IdProSer = Productos.IdProducto AND Precios.IdTipo = Productos.IdTipo
LEFT JOIN Pagos ON Pagos.IdPago = Precios.TipoPago
JOIN TipoClientes ON TipoClientes.IdTipoC = Precios.IdTipoC
WHERE Precios.IdDerivado = 0
UNION
SELECT Precios.IdPrecio, Precios.IdTipo, Precios.IdProSer, Precios.IdDerivado, Precios.IdTipoC,
       Precios.Descripcion, Precios.Precio, Precios.TipoP, Precios.CMinima AS CMin, Precios.Pred, Precios.Estado,
       Precios.Valor1, Precios.TipoPago, Derivados.Codigo, Derivados.CodBar, Derivados.Derivado,
       Productos.Descripcion,
       ROUND(Productos.Costo * 1.0 / NULLIF(Productos.UBase, 0) * Derivados.Cantidad, 4),
       Derivados.Cantidad, Derivados.Estado, Familias.Familia, Marcas.Marca,
       CASE WHEN COALESCE(Precios.TipoPago, 0) = 0 THEN 'Cualquiera' ELSE Pagos.Pago END,
       TipoClientes.Cliente
FROM Familias
JOIN Productos ON Productos.IdFamilia = Familias.IdFamilia
JOIN Marcas ON Marcas.IdMarca = Productos.IdMarca
JOIN Precios ON Precios.IdProSer = Productos.IdProducto AND Precios.IdTipo = Productos.IdTipo
JOIN Derivados ON Derivados.IdProducto = Productos.IdProducto AND Derivados.IdDerivado = Precios.IdDerivado
LEFT JOIN Pagos ON Pagos.IdPago = Precios.TipoPago
JOIN TipoClientes ON TipoClientes.IdTipoC = Precios.IdTipoC
UNION
SELECT Precios.IdPrecio, Precios.IdTipo, Precios.IdProSer, Precios.IdDerivado, Precios.IdTipoC,
       Precios.Descripcion, Precios.Precio, Precios.TipoP, Precios.CMinima AS CMin, Precios.Pred, Precios.Estado,
       Precios.Valor1, Precios.TipoPago, Servicios.Codigo, Servicios.Codigo, Servicios.Servicio,
       Servicios.Descripcion, Servicios.Costo, 1, Servicios.Estado, 'Servicio', 'Sin Marca',
       CASE WHEN COALESCE(Precios.TipoPago, 0) = 0 THEN 'Cualquiera' ELSE Pagos.Pago END,
       TipoClientes.Cliente
FROM Servicios
JOIN Precios ON Precios.IdProSer = Servicios.IdServicio AND Precios.IdTipo = Servicios.IdTipo
LEFT JOIN Pagos ON Pagos.IdPago = Precios.TipoPago
JOIN TipoClientes ON TipoClientes.IdTipoC = Precios.IdTipoC
WHERE Precios.IdDerivado = 0

-- 126
CREATE VIEW VWProdDer AS
SELECT DetalleVenta.IdDetalleV, DetalleVenta.IdVenta, DetalleVenta.IdTipo, DetalleVenta.IdProSer,
       DetalleVenta.IdDerivado, DetalleVenta.Cantidad, DetalleVenta.Monto, DetalleVenta.Descuento,
       DetalleVenta.Costo, DetalleVenta.Valor1, DetalleVenta.IdPrecio, Productos.Codigo,
       Productos.Producto AS Descrip, Productos.UBase
FROM DetalleVenta
JOIN Productos ON Productos.IdProducto = DetalleVenta.IdProSer
WHERE DetalleVenta.IdDerivado = 0
UNION
SELECT DetalleVenta.IdDetalleV, DetalleVenta.IdVenta, DetalleVenta.IdTipo, DetalleVenta.IdProSer,
       DetalleVenta.IdDerivado, DetalleVenta.Cantidad, DetalleVenta.Monto, DetalleVenta.Descuento,
       DetalleVenta.Costo, DetalleVenta.Valor1, DetalleVenta.IdPrecio, Derivados.Codigo,
       Derivados.Derivado, Derivados.Cantidad
FROM DetalleVenta
JOIN Derivados ON Derivados.IdDerivado = DetalleVenta.IdDerivado

-- 127
CREATE VIEW VWProdsCompra AS
SELECT Compras.IdCompra, Compras.IdProveedor, Compras.IdMov, Compras.IdDocRg, Compras.NDoc, Compras.Fecha,
       DetalleCompra.Cantidad, DetalleCompra.Monto, Productos.IdProducto, Productos.Descripcion,
       Productos.Producto, Productos.UBase, Productos.Estado
FROM Compras
JOIN DetalleCompra ON DetalleCompra.IdCompra = Compras.IdCompra
JOIN Productos ON Productos.IdProducto = DetalleCompra.IdProducto

-- 128
CREATE VIEW VWProductos AS
SELECT Productos.IdProducto, Productos.IdFamilia, Productos.IdMarca, Productos.IdGen, Productos.Codigo,
       Productos.Producto, Productos.Descripcion, Productos.Costo, Productos.UBase, Productos.Valor1,
       Familias.Familia, Marcas.Marca, Genericos.Generico, Productos.Estado, Productos.CodBar,
       Productos.IdTipo, Proveedores.Proveedor, Productos.IdProveedor
FROM Productos
JOIN Familias ON Familias.IdFamilia = Productos.IdFamilia
JOIN Genericos ON Genericos.IdGen = Productos.IdGen
JOIN Marcas ON Marcas.IdMarca = Productos.IdMarca
JOIN Proveedores ON Proveedores.IdProveedor = Productos.IdProveedor

-- 129
CREATE VIEW VWResumen AS
SELECT PVentas.PVenta, Ventas.Fecha, Pagos.Pago, ROUND(SUM(DetalleMovCaja.Monto), 4) AS Monto
FROM DetalleMovCaja
JOIN MovCaja ON MovCaja.IdMovCaja = DetalleMovCaja.IdMovCaja
JOIN Pagos ON Pagos.IdPago = DetalleMovCaja.IdPago
JOIN Ventas ON Ventas.IdMov = MovCaja.IdMov
JOIN PVentas ON PVentas.IdPVenta = Ventas.IdPVenta
GROUP BY PVentas.PVenta, Ventas.Fecha, Pagos.Pago, Ventas.Estado
HAVING Ventas.Estado = 1
UNION
SELECT PVentas.PVenta, Ventas.Fecha, 'Credito', ROUND(SUM(CuentasC.Monto), 4)
FROM Ventas
JOIN PVentas ON PVentas.IdPVenta = Ventas.IdPVenta
JOIN CuentasC ON CuentasC.IdMov = Ventas.IdMov
WHERE Ventas.Estado = 1
GROUP BY PVentas.PVenta, Ventas.Fecha

-- 130
CREATE VIEW VWResumenCaja AS
SELECT MovCaja.Fecha, Pagos.Pago, MovCaja.TipoM, ROUND(SUM(DetalleMovCaja.Monto), 4) AS Ingresos,
       0 AS Egresos, MovCaja.Estado, Cajas.Caja, Cajas.IdPVenta, Cajas.IdCaja
FROM MovCaja
JOIN DetalleMovCaja ON DetalleMovCaja.IdMovCaja = MovCaja.IdMovCaja
JOIN Pagos ON Pagos.IdPago = DetalleMovCaja.IdPago
JOIN Cajas ON Cajas.IdCaja = MovCaja.IdCaja
WHERE MovCaja.TipoM = 1
GROUP BY MovCaja.Fecha, Pagos.Pago, MovCaja.TipoM, MovCaja.Estado, Cajas.Caja, Cajas.IdPVenta, Cajas.IdCaja
HAVING MovCaja.Estado = 1
UNION
SELECT MovCaja.Fecha, Pagos.Pago, MovCaja.TipoM, 0, ROUND(SUM(DetalleMovCaja.Monto), 4), MovCaja.Estado,
       Cajas.Caja, Cajas.IdPVenta, Cajas.IdCaja
FROM MovCaja
JOIN DetalleMovCaja ON DetalleMovCaja.IdMovCaja = MovCaja.IdMovCaja
JOIN Pagos ON Pagos.IdPago = DetalleMovCaja.IdPago
JOIN Cajas ON Cajas.IdCaja = MovCaja.IdCaja
WHERE MovCaja.TipoM = 2
GROUP BY MovCaja.Fecha, Pagos.Pago, MovCaja.TipoM, MovCaja.Estado, Cajas.Caja, Cajas.IdPVenta, Cajas.IdCaja
HAVING MovCaja.Estado = 1

-- 131
CREATE VIEW VWServicios AS
SELECT Servicios.IdTipo, Servicios.Codigo, Servicios.Servicio, Servicios.Descripcion, Servicios.Costo,
       Servicios.IdServicio, Servicios.Estado, Precios.Precio, Precios.TipoP, TipoClientes.Cliente,
       Precios.Descripcion AS "Nombre Precio",
       CASE Precios.TipoP WHEN 1 THEN 'Directo' WHEN 2 THEN '%Ganancia' WHEN 3 THEN '%Descuento' END
           AS "Tipo Precio",
       Precios.CMinima AS CMin, Precios.Pred
FROM Servicios
JOIN Precios ON Precios.IdProSer = Servicios.IdServicio
JOIN TipoClientes ON TipoClientes.IdTipoC = Precios.IdTipoC
WHERE Precios.IdTipo = 2

-- 132
CREATE VIEW VWTablasMov AS
SELECT Movimientos.IdMov, AbonosC.IdMov AS AbonosC, AbonosP.IdMov AS AbonosP, CuentasP.IdMov AS CuentasP,
       CuentasC.IdMov AS CuentasC, Ventas.IdMov AS Ventas, Compras.IdMov AS Compras,
       MovPVenta.IdMov AS MovPVenta, MovCuentas.IdMov AS MovCuentas, MovCaja.IdMov AS MovCaja,
       MovNtCredito.IdMov AS MovNtCredito, NotasCredito.IdMov AS NotasCredito,
       CuadreVendedores.IdMov AS CuadreVendedores, OrdenesServicio.IdMov AS OrdenesServicio,
       MovGastos.IdMov AS MovGastos
FROM Movimientos
LEFT JOIN OrdenesServicio ON OrdenesServicio.IdMov = Movimientos.IdMov
LEFT JOIN CuadreVendedores ON CuadreVendedores.IdMov = Movimientos.IdMov
LEFT JOIN NotasCredito ON NotasCredito.IdMov = Movimientos.IdMov
LEFT JOIN MovNtCredito ON MovNtCredito.IdMov = Movimientos.IdMov
LEFT JOIN Compras ON Compras.IdMov = Movimientos.IdMov
LEFT JOIN Ventas ON Ventas.IdMov = Movimientos.IdMov
LEFT JOIN MovPVenta ON MovPVenta.IdMov = Movimientos.IdMov
LEFT JOIN MovCuentas ON MovCuentas.IdMov = Movimientos.IdMov
LEFT JOIN MovCaja ON MovCaja.IdMov = Movimientos.IdMov
LEFT JOIN CuentasP ON CuentasP.IdMov = Movimientos.IdMov
LEFT JOIN CuentasC ON CuentasC.IdMov = Movimientos.IdMov
LEFT JOIN AbonosP ON AbonosP.IdMov = Movimientos.IdMov
LEFT JOIN AbonosC ON AbonosC.IdMov = Movimientos.IdMov
LEFT JOIN MovGastos ON MovGastos.IdMov = Movimientos.IdMov

-- 133
CREATE VIEW VWUsuarios AS
SELECT Usuarios.IdUsuario, Usuarios.IdEmpleado, Usuarios.Nombre, Usuarios.Usuario, Movimientos.IdMov,
       Movimientos.Fecha, Movimientos.IdLLave, Movimientos.Hora, Movimientos.Tablas,
       Movimientos.Descripcion
FROM Usuarios
JOIN Movimientos ON Movimientos.IdUsuario = Usuarios.IdUsuario

-- 134
CREATE VIEW VWVentas AS
SELECT Ventas.Fecha, Ventas.Monto, PVentas.PVenta, Ventas.IdVenta, Ventas.IdMov, Ventas.Descuento,
       Clientes.Nombres, Clientes.Apellidos, Ventas.NDoc, DocumentosRg.Documento, DocumentosRg.TipoD,
       Ventas.Estado, Movimientos.Hora, Usuarios.Nombre, Clientes.IdCliente, PVentas.TipoPv,
       VentasVendedor.IdVendedor, Vendedores.Nombres || ' ' || Vendedores.Apellidos AS Vendedor,
       Ventas.Valor1, TipoClientes.Cliente AS TipoC, Clientes.Codigo AS CodigoC
FROM Movimientos
JOIN Usuarios ON Usuarios.IdUsuario = Movimientos.IdUsuario
JOIN Ventas ON Ventas.IdMov = Movimientos.IdMov
JOIN PVentas ON PVentas.IdPVenta = Ventas.IdPVenta
JOIN Clientes ON Clientes.IdCliente = Ventas.IdCliente
JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg
JOIN TipoClientes ON TipoClientes.IdTipoC = Clientes.IdTipoC
LEFT JOIN VentasVendedor ON VentasVendedor.IdVenta = Ventas.IdVenta
LEFT JOIN Vendedores ON Vendedores.IdVendedor = VentasVendedor.IdVendedor

-- 135
CREATE VIEW VWVentasEnCola AS
SELECT Ventas.Monto, Ventas.Estado, Clientes.Nombres || ' ' || Clientes.Apellidos AS NombreCompleto,
       Clientes.Nit, Ventas.IdVenta, Clientes.IdCliente, Ventas.IdMov, Ventas.IdPVenta, Ventas.Fecha,
       Clientes.Nombres, Clientes.Apellidos, Ventas.IdDocRg, Ventas.NDoc, Ventas.Descuento, Ventas.Valor1
FROM Ventas
JOIN Clientes ON Clientes.IdCliente = Ventas.IdCliente
WHERE Ventas.Estado = 3

-- 136
CREATE VIEW VWVentasP AS
SELECT DetalleVenta.IdVenta, DetalleVenta.IdTipo, DetalleVenta.IdProSer, DetalleVenta.IdDerivado,
       DetalleVenta.Cantidad, DetalleVenta.Monto, DetalleVenta.Descuento, DetalleVenta.Valor1,
       Ventas.IdMov, Ventas.IdPVenta, Ventas.IdCliente, Ventas.IdDocRg, Ventas.NDoc, Ventas.Fecha,
       Movimientos.IdLLave, Movimientos.IdUsuario, Movimientos.Fecha AS FechaM, Movimientos.Hora,
       Productos.IdFamilia, Productos.IdMarca, Productos.IdGen, Productos.Codigo, Productos.Producto,
       Productos.Costo, Productos.UBase, Productos.Valor1 AS ValorP, Clientes.Nombres, Clientes.Apellidos,
       Clientes.Tel, Usuarios.Nombre, DocumentosRg.Documento
FROM DetalleVenta
JOIN Ventas ON Ventas.IdVenta = DetalleVenta.IdVenta
JOIN Movimientos ON Movimientos.IdMov = Ventas.IdMov
JOIN Usuarios ON Usuarios.IdUsuario = Movimientos.IdUsuario
JOIN Clientes ON Clientes.IdCliente = Ventas.IdCliente
JOIN ProSer ON ProSer.IdTipo = DetalleVenta.IdTipo
JOIN Productos ON Productos.IdTipo = ProSer.IdTipo AND Productos.IdProducto = DetalleVenta.IdProSer
JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg
WHERE Ventas.Estado = 1 AND DetalleVenta.IdTipo = 1

-- 137
CREATE VIEW VWVentasS AS
SELECT DetalleVenta.IdVenta, DetalleVenta.IdTipo, DetalleVenta.IdProSer, DetalleVenta.Cantidad,
       DetalleVenta.Monto, DetalleVenta.Descuento, DetalleVenta.Valor1, Ventas.IdMov, Ventas.IdPVenta,
       Ventas.IdCliente, Ventas.IdDocRg, Ventas.NDoc, Ventas.Fecha, Servicios.Servicio, Servicios.Costo,
       Movimientos.IdLLave, Movimientos.IdUsuario, Movimientos.Fecha AS FechaM, Movimientos.Hora,
       Clientes.Nombres, Clientes.Apellidos, Usuarios.Nombre
FROM DetalleVenta
JOIN Ventas ON Ventas.IdVenta = DetalleVenta.IdVenta
JOIN Movimientos ON Movimientos.IdMov = Ventas.IdMov
JOIN Usuarios ON Usuarios.IdUsuario = Movimientos.IdUsuario
JOIN Clientes ON Clientes.IdCliente = Ventas.IdCliente
JOIN ProSer ON ProSer.IdTipo = DetalleVenta.IdTipo
JOIN Servicios ON Servicios.IdTipo = ProSer.IdTipo AND Servicios.IdServicio = DetalleVenta.IdProSer
WHERE Ventas.Estado = 1 AND DetalleVenta.IdTipo = 2

-- 138
CREATE VIEW VWDetalleCompra AS
SELECT DocumentosRg.Documento, Compras.NDoc, Compras.Fecha, Compras.IdCompra, Compras.IdProveedor,
       Compras.Descuento, Compras.TC, Compras.Estado, DetalleCompra.IdProducto, DetalleCompra.IdDerivado,
       DetalleCompra.Cantidad, DetalleCompra.Monto AS MontoDetalle, DetalleCompra.Descuento AS DescProd,
       Proveedores.Proveedor, Productos.Codigo, Productos.Producto, Productos.UBase,
       Productos.Estado AS EstadoProd, DetalleCompra.IdDetalleC
FROM Compras
JOIN DetalleCompra ON DetalleCompra.IdCompra = Compras.IdCompra
JOIN DocumentosRg ON DocumentosRg.IdDocRg = Compras.IdDocRg
JOIN Productos ON Productos.IdProducto = DetalleCompra.IdProducto
JOIN Proveedores ON Proveedores.IdProveedor = Compras.IdProveedor
WHERE DetalleCompra.IdDerivado = 0 AND Compras.Estado IN (1, 3)
UNION
SELECT DocumentosRg.Documento, Compras.NDoc, Compras.Fecha, Compras.IdCompra, Compras.IdProveedor,
       Compras.Descuento, Compras.TC, Compras.Estado, DetalleCompra.IdProducto, DetalleCompra.IdDerivado,
       DetalleCompra.Cantidad, DetalleCompra.Monto, DetalleCompra.Descuento, Proveedores.Proveedor,
       Derivados.Codigo, Derivados.Derivado, Derivados.Cantidad, Productos.Estado, DetalleCompra.IdDetalleC
FROM Compras
JOIN DetalleCompra ON DetalleCompra.IdCompra = Compras.IdCompra
JOIN DocumentosRg ON DocumentosRg.IdDocRg = Compras.IdDocRg
JOIN Productos ON Productos.IdProducto = DetalleCompra.IdProducto
JOIN Proveedores ON Proveedores.IdProveedor = Compras.IdProveedor
JOIN Derivados ON Derivados.IdDerivado = DetalleCompra.IdDerivado
WHERE DetalleCompra.IdDerivado <> 0 AND Compras.Estado IN (1, 3)

-- 139
CREATE VIEW VWDetalleCompras AS
SELECT Productos.*, DocumentosRg.Documento, DetalleCompra.Cantidad, DetalleCompra.Monto AS montoDetalle,
       DetalleCompra.Descuento, Compras.IdMov, Compras.IdCompra, Compras.IdProveedor AS IdProveedorCompras,
       Compras.IdDocRg, Compras.NDoc, Compras.Fecha, Compras.Monto, Compras.Descuento AS DescuentoCompra,
       Compras.Estado AS ComprasEstado, Proveedores.Codigo AS codigoProveedor, Proveedores.Direccion,
       Proveedores.Proveedor, Proveedores.Tel, Proveedores.Contacto, Proveedores.Valor1 AS Valor1Proveedor
FROM Compras
JOIN DetalleCompra ON DetalleCompra.IdCompra = Compras.IdCompra
JOIN Productos ON Productos.IdProducto = DetalleCompra.IdProducto
JOIN DocumentosRg ON DocumentosRg.IdDocRg = Compras.IdDocRg
JOIN Proveedores ON Proveedores.IdProveedor = Compras.IdProveedor
WHERE Compras.Estado = 1

-- 140
CREATE VIEW VWDetalleVentas AS
SELECT DetalleVenta.IdDetalleV, DetalleVenta.IdVenta, DetalleVenta.IdTipo, DetalleVenta.IdProSer,
       DetalleVenta.IdDerivado, DetalleVenta.Cantidad, DetalleVenta.Monto, DetalleVenta.Descuento,
       DetalleVenta.Costo, DetalleVenta.Valor1, DetalleVenta.IdPrecio, Productos.Codigo,
       Productos.Producto AS Descrip, Productos.UBase, Ventas.IdDocRg,
       Ventas.NDoc, DocumentosRg.Documento, Ventas.Fecha, Ventas.Estado, PVentas.PVenta,
       Usuarios.Usuario, Productos.Descripcion, Familias.Familia, Marcas.Marca, COALESCE(Proveedores.Proveedor, '[Ninguno]') AS Proveedor,
       Productos.Valor1 AS Espera, Clientes.Nombres || ' ' || Clientes.Apellidos AS Cliente,
       TipoClientes.Cliente AS TipoC, Clientes.Codigo AS CodigoC,
       Cuentas.Saldo AS Saldo
FROM DetalleVenta
JOIN Productos ON Productos.IdProducto = DetalleVenta.IdProSer
JOIN Familias ON Familias.IdFamilia = Productos.IdFamilia
JOIN Marcas ON Marcas.IdMarca = Productos.IdMarca
JOIN Ventas ON Ventas.IdVenta = DetalleVenta.IdVenta
JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg
JOIN PVentas ON PVentas.IdPVenta = Ventas.IdPVenta
JOIN Movimientos ON Movimientos.IdMov = Ventas.IdMov
JOIN Usuarios ON Usuarios.IdUsuario = Movimientos.IdUsuario
JOIN Clientes ON Clientes.IdCliente = Ventas.IdCliente
JOIN TipoClientes ON TipoClientes.IdTipoC = Clientes.IdTipoC
LEFT JOIN Proveedores ON Proveedores.IdProveedor = Productos.IdProveedor
LEFT JOIN (SELECT IdMov, ROUND(SUM(Saldo), 4) AS Saldo FROM CuentasC GROUP BY IdMov) Cuentas ON Cuentas.IdMov = Ventas.IdMov
WHERE DetalleVenta.IdDerivado = 0 AND DetalleVenta.IdTipo IN (1, 3)
UNION ALL
SELECT DetalleVenta.IdDetalleV, DetalleVenta.IdVenta, DetalleVenta.IdTipo, DetalleVenta.IdProSer,
       DetalleVenta.IdDerivado, DetalleVenta.Cantidad, DetalleVenta.Monto, DetalleVenta.Descuento,
       DetalleVenta.Costo, DetalleVenta.Valor1, DetalleVenta.IdPrecio, Derivados.Codigo,
       Derivados.Derivado, Derivados.Cantidad, Ventas.IdDocRg,
       Ventas.NDoc, DocumentosRg.Documento, Ventas.Fecha, Ventas.Estado, PVentas.PVenta,
       Usuarios.Usuario, Productos.Descripcion, Familias.Familia, Marcas.Marca, COALESCE(Proveedores.Proveedor, '[Ninguno]'),
       Productos.Valor1, Clientes.Nombres || ' ' || Clientes.Apellidos,
       TipoClientes.Cliente, Clientes.Codigo,
       Cuentas.Saldo
FROM DetalleVenta
JOIN Derivados ON Derivados.IdDerivado = DetalleVenta.IdDerivado
JOIN Productos ON Productos.IdProducto = DetalleVenta.IdProSer
JOIN Familias ON Familias.IdFamilia = Productos.IdFamilia
JOIN Marcas ON Marcas.IdMarca = Productos.IdMarca
JOIN Ventas ON Ventas.IdVenta = DetalleVenta.IdVenta
JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg
JOIN PVentas ON PVentas.IdPVenta = Ventas.IdPVenta
JOIN Movimientos ON Movimientos.IdMov = Ventas.IdMov
JOIN Usuarios ON Usuarios.IdUsuario = Movimientos.IdUsuario
JOIN Clientes ON Clientes.IdCliente = Ventas.IdCliente
JOIN TipoClientes ON TipoClientes.IdTipoC = Clientes.IdTipoC
LEFT JOIN Proveedores ON Proveedores.IdProveedor = Productos.IdProveedor
LEFT JOIN (SELECT IdMov, ROUND(SUM(Saldo), 4) AS Saldo FROM CuentasC GROUP BY IdMov) Cuentas ON Cuentas.IdMov = Ventas.IdMov
WHERE DetalleVenta.IdTipo IN (1, 3)
UNION ALL
SELECT DetalleVenta.IdDetalleV, DetalleVenta.IdVenta, DetalleVenta.IdTipo, DetalleVenta.IdProSer,
       DetalleVenta.IdDerivado, DetalleVenta.Cantidad, DetalleVenta.Monto, DetalleVenta.Descuento,
       DetalleVenta.Costo, DetalleVenta.Valor1, DetalleVenta.IdPrecio, Servicios.Codigo, Servicios.Servicio,
       CAST(1 AS NUMERIC), Ventas.IdDocRg, Ventas.NDoc, DocumentosRg.Documento, Ventas.Fecha, Ventas.Estado, PVentas.PVenta,
       Usuarios.Usuario, Servicios.Descripcion, 'Servicio', 'Servicio', '[Ninguno]', Servicios.Valor1,
       Clientes.Nombres || ' ' || Clientes.Apellidos, TipoClientes.Cliente, Clientes.Codigo,
       Cuentas.Saldo
FROM DetalleVenta
JOIN Servicios ON Servicios.IdServicio = DetalleVenta.IdProSer AND Servicios.IdTipo = DetalleVenta.IdTipo
JOIN Ventas ON Ventas.IdVenta = DetalleVenta.IdVenta
JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg
JOIN PVentas ON PVentas.IdPVenta = Ventas.IdPVenta
JOIN Movimientos ON Movimientos.IdMov = Ventas.IdMov
JOIN Usuarios ON Usuarios.IdUsuario = Movimientos.IdUsuario
JOIN Clientes ON Clientes.IdCliente = Ventas.IdCliente
JOIN TipoClientes ON TipoClientes.IdTipoC = Clientes.IdTipoC
LEFT JOIN (SELECT IdMov, ROUND(SUM(Saldo), 4) AS Saldo FROM CuentasC GROUP BY IdMov) Cuentas ON Cuentas.IdMov = Ventas.IdMov
WHERE Servicios.IdTipo = 2

-- 141
CREATE VIEW VWProdDerExisPrecio AS
SELECT Lista.Estado, Lista.IdProducto, Lista.IdDerivado, Lista.Codigo, Lista.Producto, Lista.Familia,
       Lista.Marca, Lista.IdPVenta, Lista.PVenta, Lista.TipoPv AS TipoPV,
       COALESCE(ExistenciaPVenta.Existencia, 0) AS Existencia, Lista.UBase, Lista.Costo
FROM (SELECT Productos.Estado, Productos.IdProducto, 0 AS IdDerivado, Productos.Codigo, Productos.Producto,
             Familias.Familia, Marcas.Marca, PVentas.IdPVenta, PVentas.PVenta, PVentas.TipoPv,
             Productos.UBase, Productos.Costo
      FROM Productos
      JOIN Marcas ON Marcas.IdMarca = Productos.IdMarca
      JOIN Familias ON Familias.IdFamilia = Productos.IdFamilia
      CROSS JOIN PVentas
      WHERE PVentas.TipoPv <> 0 AND PVentas.Estado = 1) Lista
LEFT JOIN ExistenciaPVenta ON ExistenciaPVenta.IdPVenta = Lista.IdPVenta
                          AND ExistenciaPVenta.IdProducto = Lista.IdProducto
UNION ALL
SELECT Lista.Estado, Lista.IdProducto, Lista.IdDerivado, Lista.Codigo, Lista.Producto, Lista.Familia,
       Lista.Marca, Lista.IdPVenta, Lista.PVenta, Lista.TipoPv, COALESCE(ExistenciaPVenta.Existencia, 0),
       Lista.UBase, Lista.Costo
FROM (SELECT Derivados.Estado, Productos.IdProducto, Derivados.IdDerivado, Derivados.Codigo,
             Derivados.Derivado AS Producto, Familias.Familia, Marcas.Marca, PVentas.IdPVenta,
             PVentas.PVenta, PVentas.TipoPv, Derivados.Cantidad AS UBase,
             ROUND(Productos.Costo * 1.0 / NULLIF(Productos.UBase, 0) * Derivados.Cantidad, 4) AS Costo
      FROM Derivados
      JOIN Productos ON Productos.IdProducto = Derivados.IdProducto
      JOIN Marcas ON Marcas.IdMarca = Productos.IdMarca
      JOIN Familias ON Familias.IdFamilia = Productos.IdFamilia
      CROSS JOIN PVentas
      WHERE PVentas.TipoPv <> 0 AND PVentas.Estado = 1) Lista
LEFT JOIN ExistenciaPVenta ON ExistenciaPVenta.IdPVenta = Lista.IdPVenta
                          AND ExistenciaPVenta.IdProducto = Lista.IdProducto

-- 142
CREATE VIEW VWClientes AS
SELECT Clientes.IdCliente, Clientes.IdTipoC, Clientes.Nombres, Clientes.Apellidos, Clientes.Direccion,
       Clientes.Nit, Clientes.Tel, Clientes.Estado, Clientes.Valor1, Clientes.CreditoMax, Clientes.NDias,
       Clientes.Empresa, TipoClientes.Cliente, TipoClientes.Estado AS EstadoTC, Clientes.Codigo
FROM Clientes
JOIN TipoClientes ON TipoClientes.IdTipoC = Clientes.IdTipoC

-- 143
CREATE VIEW VWVentasAnuladas AS
SELECT DISTINCT Ventas.Fecha, Ventas.Monto, PVentas.PVenta, Ventas.IdVenta, Ventas.IdMov, Ventas.Descuento,
       Clientes.Nombres, Clientes.Apellidos, Ventas.NDoc, DocumentosRg.Documento, Ventas.Estado,
       Movimientos.Hora, Usuarios.Nombre
FROM Movimientos
JOIN Usuarios ON Usuarios.IdUsuario = Movimientos.IdUsuario
JOIN Ventas ON Ventas.IdMov = Movimientos.IdMov
JOIN PVentas ON PVentas.IdPVenta = Ventas.IdPVenta
JOIN Clientes ON Clientes.IdCliente = Ventas.IdCliente
JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg
WHERE Ventas.Estado = 0 AND PVentas.TipoPv = 2

-- 144
CREATE VIEW VWDetalleMovCaja AS
SELECT MovCaja.IdMovCaja, MovCaja.IdMov, MovCaja.IdCaja, MovCaja.IdDocRg, MovCaja.NDoc, MovCaja.Fecha,
       MovCaja.Motivo, MovCaja.TipoM, MovCaja.Estado, Pagos.Pago, DetalleMovCaja.IdDetMovCaja,
       DetalleMovCaja.Monto, DocumentosRg.Documento, DetalleMovCaja.Saldo, Cajas.Caja, Movimientos.Hora
FROM MovCaja
JOIN DocumentosRg ON DocumentosRg.IdDocRg = MovCaja.IdDocRg
JOIN DetalleMovCaja ON DetalleMovCaja.IdMovCaja = MovCaja.IdMovCaja
JOIN Pagos ON Pagos.IdPago = DetalleMovCaja.IdPago
JOIN Cajas ON Cajas.IdCaja = MovCaja.IdCaja
JOIN Movimientos ON Movimientos.IdMov = MovCaja.IdMov
WHERE MovCaja.Estado = 1

-- 145
CREATE VIEW VWVentasRes AS
SELECT VWVentas.Fecha, VWVentas.Nombres, VWVentas.Apellidos, VWVentas.Monto, Resoluciones.Resolucion,
       Resoluciones.Fecha AS "Fecha Res.", Resoluciones.Serie, Resoluciones.Del, Resoluciones.Al,
       VWVentas.Documento, VWVentas.NDoc, VWVentas.PVenta, VWVentas.Hora, VWVentas.Nombre, VWVentas.Estado,
       VWVentas.IdVenta, VWVentas.IdMov, VWVentas.Descuento, Resoluciones.IdResolucion
FROM VWVentas
LEFT JOIN VentasRes ON VentasRes.IdVenta = VWVentas.IdVenta
LEFT JOIN Resoluciones ON Resoluciones.IdResolucion = VentasRes.IdResolucion

-- 146
CREATE VIEW VWCampos AS
SELECT Campos.IdCampo, Campos.Descrip, Campos.Identidad, DatosCampos.IdIdentidad, DatosCampos.Dato,
       Campos.Tipo
FROM Campos
JOIN DatosCampos ON DatosCampos.IdCampo = Campos.IdCampo

-- 147
CREATE VIEW VWExistenciaKardex AS
SELECT Productos.IdTipo, Productos.IdFamilia, Productos.IdMarca, Productos.IdGen, Productos.Codigo,
       Productos.Producto, Productos.Descripcion, Productos.Costo, Productos.UBase,
       Productos.Valor1 AS ValorP, PVentas.PVenta, PVentas.TipoPv, Productos.Estado, MovPVenta.IdPVenta,
       MovPVenta.Fecha, DetalleMovPVenta.Saldo AS Existencia, DetalleMovPVenta.IdProducto,
       DetalleMovPVenta.IdMovPV, DetalleMovPVenta.IdDetMovPV
FROM MovPVenta
JOIN PVentas ON PVentas.IdPVenta = MovPVenta.IdPVenta
JOIN DetalleMovPVenta ON DetalleMovPVenta.IdMovPV = MovPVenta.IdMovPV
JOIN Productos ON Productos.IdProducto = DetalleMovPVenta.IdProducto

-- 148
CREATE VIEW VWCuentasCXNtDebito AS
SELECT Movimientos.IdMov, Movimientos.IdLLave, Movimientos.IdUsuario, 'Nota de Débito' AS Documento,
       Movimientos.Hora, CuentasC.FechaV, CuentasC.Saldo, CuentasC.IdCliente, CuentasC.IdCuenta,
       CuentasC.TipoM, CuentasC.Descrip, Clientes.Nombres, Clientes.Apellidos, Clientes.Tel,
       Clientes.Valor1 AS ValorC, NotasDebito.NDoc, NotasDebito.Monto, NotasDebito.Liquidado,
       NotasDebito.Estado, NotasDebito.Razon, CuentasC.Fecha, Clientes.Direccion,
       TipoClientes.Cliente AS TipoCliente, Clientes.Codigo, COALESCE(Cobro.EnCobro, 0) AS EnCobro
FROM CuentasC
JOIN Movimientos ON Movimientos.IdMov = CuentasC.IdMov
JOIN Clientes ON Clientes.IdCliente = CuentasC.IdCliente
JOIN TipoClientes ON TipoClientes.IdTipoC = Clientes.IdTipoC
JOIN NotasDebito ON NotasDebito.IdMov = Movimientos.IdMov AND NotasDebito.Id = Clientes.IdCliente
LEFT JOIN (SELECT IdCuenta, ROUND(SUM(Abono), 4) AS EnCobro FROM AbonosC WHERE TipoM = 3
           GROUP BY IdCuenta) Cobro ON Cobro.IdCuenta = CuentasC.IdCuenta
WHERE CuentasC.Saldo > 0

-- 149
CREATE VIEW VWDetalleConsignacion AS
SELECT Vendedores.IdVendedor, Vendedores.Apellidos, Vendedores.Nombres, PVentas.PVenta, Productos.Codigo,
       Productos.Producto, Productos.UBase, Productos.Costo, DetalleMovPVenta.Cantidad, MovPVenta.Fecha,
       Productos.IdProducto, 0 AS IdDerivadoDet, Productos.IdTipo
FROM DetalleMovPVenta
JOIN MovPVenta ON MovPVenta.IdMovPV = DetalleMovPVenta.IdMovPV
JOIN PVentas ON PVentas.IdPVenta = MovPVenta.IdPVenta
JOIN Vendedores ON Vendedores.IdVendedor = -PVentas.TipoPv
JOIN Productos ON Productos.IdProducto = DetalleMovPVenta.IdProducto
WHERE MovPVenta.TipoM = 1 AND MovPVenta.Estado = 1 AND DetalleMovPVenta.IdDerivadoDet = 0
UNION
SELECT Vendedores.IdVendedor, Vendedores.Apellidos, Vendedores.Nombres, PVentas.PVenta, Derivados.Codigo,
       Derivados.Derivado, Derivados.Cantidad,
       ROUND(Productos.Costo * 1.0 / NULLIF(Productos.UBase, 0) * Derivados.Cantidad, 4),
       DetalleMovPVenta.Cantidad, MovPVenta.Fecha, DetalleMovPVenta.IdProducto,
       DetalleMovPVenta.IdDerivadoDet, Productos.IdTipo
FROM DetalleMovPVenta
JOIN MovPVenta ON MovPVenta.IdMovPV = DetalleMovPVenta.IdMovPV
JOIN PVentas ON PVentas.IdPVenta = MovPVenta.IdPVenta
JOIN Vendedores ON Vendedores.IdVendedor = -PVentas.TipoPv
JOIN Derivados ON Derivados.IdProducto = DetalleMovPVenta.IdProducto
              AND Derivados.IdDerivado = DetalleMovPVenta.IdDerivadoDet
JOIN Productos ON Productos.IdProducto = Derivados.IdProducto
WHERE MovPVenta.TipoM = 1 AND MovPVenta.Estado = 1

-- 150
CREATE VIEW VWDetalleVentasXRutero AS
SELECT Vendedores.IdVendedor, Vendedores.Apellidos, Vendedores.Nombres, PVentas.PVenta, Items.IdTipo,
       DetalleVenta.IdProSer AS IdProducto, DetalleVenta.IdDerivado, Ventas.Fecha, Ventas.Estado,
       DetalleVenta.Cantidad * Items.UBase AS Cantidad, Items.Codigo, Items.Producto, Items.UBase,
       Items.Costo, DetalleVenta.Monto
FROM PVentas
JOIN Vendedores ON Vendedores.IdVendedor = -PVentas.TipoPv
JOIN VentasVendedor ON VentasVendedor.IdVendedor = Vendedores.IdVendedor
JOIN Ventas ON Ventas.IdVenta = VentasVendedor.IdVenta AND Ventas.IdPVenta = PVentas.IdPVenta
JOIN DetalleVenta ON DetalleVenta.IdVenta = Ventas.IdVenta
JOIN (SELECT Productos.IdTipo, Productos.Codigo, Productos.IdProducto, Productos.Producto, Productos.Costo,
             Productos.UBase, 0 AS IdDerivado
      FROM Productos
      UNION
      SELECT Productos.IdTipo, Productos.Codigo, Derivados.IdProducto, Productos.Producto, Productos.Costo,
             Derivados.Cantidad, Derivados.IdDerivado
      FROM Derivados
      JOIN Productos ON Productos.IdProducto = Derivados.IdProducto) Items
  ON Items.IdProducto = DetalleVenta.IdProSer AND Items.IdDerivado = DetalleVenta.IdDerivado
 AND Items.IdTipo = DetalleVenta.IdTipo
