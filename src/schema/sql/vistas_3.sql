-- 151
CREATE VIEW VWVentasCreditoXRutero AS
SELECT Vendedores.IdVendedor, PVentas.PVenta, Ventas.IdCliente, CuentasC.Monto, CuentasC.Saldo, Ventas.Fecha,
       Clientes.Nombres, Clientes.Apellidos, Movimientos.Descripcion, Cobro.EnCobro
FROM PVentas
JOIN Vendedores ON Vendedores.IdVendedor = -PVentas.TipoPv
JOIN VentasVendedor ON VentasVendedor.IdVendedor = Vendedores.IdVendedor
JOIN Ventas ON Ventas.IdPVenta = PVentas.IdPVenta AND Ventas.IdVenta = VentasVendedor.IdVenta
JOIN CuentasC ON CuentasC.IdMov = Ventas.IdMov
JOIN Clientes ON Clientes.IdCliente = Ventas.IdCliente AND Clientes.IdCliente = CuentasC.IdCliente
JOIN Movimientos ON Movimientos.IdMov = Ventas.IdMov
LEFT JOIN (SELECT IdCuenta, ROUND(SUM(Abono), 4) AS EnCobro FROM AbonosC WHERE TipoM = 3
           GROUP BY IdCuenta) Cobro ON Cobro.IdCuenta = CuentasC.IdCuenta

-- 152
CREATE VIEW VWVentasXVendedor AS
SELECT Vendedores.IdVendedor, Vendedores.Nombres || ' ' || Vendedores.Apellidos AS Vendedor,
       Vendedores.Comision, Vendedores.IdPVenta, Vendedores.Estado AS EstadoVendedor, VentasVendedor.IdVenta,
       Vendedores.IdComision, VentasVendedor.Estado AS EstadoVenta, Vendedores.IdRuta
FROM Vendedores
JOIN VentasVendedor ON VentasVendedor.IdVendedor = Vendedores.IdVendedor

-- 153
CREATE VIEW VWDetalleComboCocina AS
SELECT DetalleCombo.IdProducto AS IdCombo, DetalleCombo.IdProSer AS IdProducto, Combo.Producto AS Combo,
       Parte.Producto, Parte.Codigo, Parte.UBase, Parte.Valor1, Parte.Estado, DetalleCombo.Cantidad,
       Parte.Descripcion
FROM DetalleCombo
JOIN Productos Combo ON Combo.IdProducto = DetalleCombo.IdProducto
JOIN Productos Parte ON Parte.IdProducto = DetalleCombo.IdProSer
WHERE Parte.Valor1 IN ('1', '3')

-- 154
CREATE VIEW VWDetalleOrdenCocina AS
SELECT Productos.Valor1, ColaDeEntregas.Orden, ColaDeEntregas.IdVenta, ColaDeEntregas.IdPVenta,
       ColaDeEntregas.Fecha, ColaDeEntregas.HoraPedido, ColaDeEntregas.Estado, Productos.Producto,
       VWDetalleComboCocina.Producto AS ProductoCombo, VWDetalleComboCocina.IdProducto AS IdProductoCombo,
       VWDetalleComboCocina.UBase, VWDetalleComboCocina.Descripcion, DetalleOrdenCocina.IdProducto,
       DetalleOrdenCocina.Cantidad, VWDetalleComboCocina.Cantidad AS CantidadCombo,
       DetalleOrdenCocina.IdOrdenCocina, ColaDeEntregas.Observaciones AS Notas,
       DetalleOrdenCocina.Observaciones, DetalleOrdenCocina.IdDetOrdenCocina, DetalleOrdenCocina.OrdenCombo,
       DetalleOrdenCocina.OrdenLista
FROM Productos
JOIN DetalleOrdenCocina ON DetalleOrdenCocina.IdProducto = Productos.IdProducto
JOIN ColaDeEntregas ON ColaDeEntregas.IdOrdenCocina = DetalleOrdenCocina.IdOrdenCocina
LEFT JOIN VWDetalleComboCocina ON VWDetalleComboCocina.IdCombo = DetalleOrdenCocina.IdProducto
WHERE Productos.Valor1 IN ('1', '3')

-- 155
CREATE VIEW VWOrdenesCocina AS
SELECT VWDetalleOrdenCocina.OrdenCombo, VWDetalleOrdenCocina.OrdenLista, VWDetalleOrdenCocina.IdDetOrdenCocina,
       VWDetalleOrdenCocina.IdOrdenCocina, VWDetalleOrdenCocina.IdVenta, VWDetalleOrdenCocina.Orden,
       VWDetalleOrdenCocina.IdProducto, VWDetalleOrdenCocina.Producto, VWDetalleOrdenCocina.IdProductoCombo,
       VWDetalleOrdenCocina.Cantidad, Productos.Descripcion, VWDetalleOrdenCocina.Notas,
       VWDetalleOrdenCocina.Observaciones
FROM VWDetalleOrdenCocina
JOIN Productos ON Productos.IdProducto = VWDetalleOrdenCocina.IdProducto
WHERE VWDetalleOrdenCocina.IdProductoCombo IS NULL
UNION ALL
SELECT OrdenCombo, OrdenLista, IdDetOrdenCocina, IdOrdenCocina, IdVenta, Orden, IdProductoCombo, ProductoCombo,
       IdProductoCombo, Cantidad * CantidadCombo, Descripcion, Notas, Observaciones
FROM VWDetalleOrdenCocina
WHERE IdProductoCombo IS NOT NULL

-- 156
CREATE VIEW VWVentasXSerie AS
SELECT Ventas.Fecha, Resoluciones.Resolucion, Resoluciones.Serie, MIN(CAST(Ventas.NDoc AS INTEGER)) AS Del,
       MAX(CAST(Ventas.NDoc AS INTEGER)) AS Al, ROUND(SUM(Ventas.Monto), 4) AS VentaTotal, Ventas.Estado,
       COUNT(*) AS Facturas
FROM Ventas
JOIN VentasRes ON VentasRes.IdVenta = Ventas.IdVenta
JOIN Resoluciones ON Resoluciones.IdResolucion = VentasRes.IdResolucion
GROUP BY Ventas.Fecha, Resoluciones.Resolucion, Resoluciones.Serie, Ventas.Estado

-- 157
CREATE VIEW VWCuentasXCuadre AS
SELECT CuadreVendedores.Fecha, CuadreVendedores.Hora, CuentasC.Saldo, CuentasC.IdCuenta, CuadreVendedores.NDoc,
       'Sin Documento' AS Documento, Clientes.IdCliente, CuentasC.Monto, CuentasC.TipoM, CuentasC.Descrip,
       CuentasC.FechaV
FROM CuadreVendedores
JOIN Clientes ON Clientes.IdCliente * -1 = CuadreVendedores.IdVendedor
JOIN CuentasC ON CuentasC.IdCliente = Clientes.IdCliente AND CuentasC.Fecha = CuadreVendedores.Fecha

-- 158
CREATE VIEW VWNotasDebitoC AS
SELECT Clientes.Nombres || ' ' || Clientes.Apellidos AS Cliente, NotasDebito.IdDoc, NotasDebito.IdMov,
       NotasDebito.Id, NotasDebito.NDoc, NotasDebito.Monto, ROUND(CuentasC.Monto - CuentasC.Saldo, 4) AS Liquidado,
       NotasDebito.Estado, NotasDebito.Tipo, NotasDebito.Razon, CuentasC.Fecha, Clientes.Codigo
FROM Clientes
JOIN CuentasC ON CuentasC.IdCliente = Clientes.IdCliente
JOIN NotasDebito ON NotasDebito.IdMov = CuentasC.IdMov AND NotasDebito.Id = Clientes.IdCliente

-- 159
CREATE VIEW VWHistorialConsignado AS
WITH Tomado AS (
    SELECT IdProducto, IdDerivadoDet, IdTipo, Codigo, Producto, UBase, Costo, IdVendedor, Fecha,
           SUM(Cantidad) AS Consignado
    FROM VWDetalleConsignacion
    GROUP BY IdProducto, IdDerivadoDet, IdTipo, Codigo, Producto, UBase, Costo, IdVendedor, Fecha),
Vendido AS (
    SELECT IdProducto, IdDerivado, IdVendedor, Fecha, Codigo, Producto, IdTipo, Costo, UBase,
           SUM(Cantidad) AS Vendido
    FROM VWDetalleVentasXRutero
    WHERE Estado = 1
    GROUP BY IdProducto, IdDerivado, IdVendedor, Fecha, Codigo, Producto, IdTipo, Costo, UBase)
SELECT Tomado.IdVendedor, Tomado.Consignado, Vendido.Vendido, Tomado.IdTipo, Tomado.Codigo, Tomado.Producto,
       Tomado.Costo, Tomado.UBase, Tomado.Fecha, Tomado.IdProducto, Tomado.IdDerivadoDet
FROM Tomado
LEFT JOIN Vendido ON Vendido.IdProducto = Tomado.IdProducto AND Vendido.IdDerivado = Tomado.IdDerivadoDet
                 AND Vendido.IdVendedor = Tomado.IdVendedor AND Vendido.Fecha = Tomado.Fecha
UNION
SELECT Vendido.IdVendedor, 0, Vendido.Vendido, Vendido.IdTipo, Vendido.Codigo, Vendido.Producto, Vendido.Costo,
       Vendido.UBase, Vendido.Fecha, Vendido.IdProducto, Vendido.IdDerivado
FROM Vendido
LEFT JOIN Tomado ON Tomado.IdProducto = Vendido.IdProducto AND Tomado.IdDerivadoDet = Vendido.IdDerivado
                AND Tomado.IdVendedor = Vendido.IdVendedor AND Tomado.Fecha = Vendido.Fecha
WHERE Tomado.IdProducto IS NULL

-- 160
CREATE VIEW VWCuadreVendedores AS
WITH Periodos AS (
    SELECT Cuadre.IdCuadre, Cuadre.IdVendedor, Cuadre.Fecha, Cuadre.IdMov,
           COALESCE((SELECT Anterior.Fecha FROM CuadreVendedores Anterior
                     WHERE Anterior.IdVendedor = Cuadre.IdVendedor AND Anterior.IdCuadre < Cuadre.IdCuadre
                     ORDER BY Anterior.IdCuadre DESC LIMIT 1), '1900-01-01') AS FechaAnt
    FROM CuadreVendedores Cuadre),
Historial AS (
    SELECT IdVendedor, IdProducto, Producto, Costo, UBase, Codigo, IdTipo, IdDerivadoDet, Fecha,
           SUM(Consignado) AS Cantidad, SUM(Vendido) AS Vendido
    FROM VWHistorialConsignado
    GROUP BY IdVendedor, IdProducto, Producto, Costo, UBase, Codigo, IdTipo, IdDerivadoDet, Fecha),
Devuelto AS (
    SELECT MovPVenta.IdMov, DetalleMovPVenta.IdProducto, DetalleMovPVenta.IdDerivadoDet,
           SUM(CASE WHEN DetalleMovPVenta.Valor1 IS NULL THEN DetalleMovPVenta.Cantidad END) AS Devolucion,
           SUM(CASE WHEN DetalleMovPVenta.Valor1 IS NOT NULL THEN DetalleMovPVenta.Cantidad END) AS Diferencia
    FROM DetalleMovPVenta
    JOIN MovPVenta ON MovPVenta.IdMovPV = DetalleMovPVenta.IdMovPV
    WHERE MovPVenta.TipoM = 1
    GROUP BY MovPVenta.IdMov, DetalleMovPVenta.IdProducto, DetalleMovPVenta.IdDerivadoDet)
SELECT SUM(Historial.Cantidad) AS Consignado, SUM(Historial.Vendido) AS Vendido, Devuelto.Devolucion,
       Devuelto.Diferencia, Historial.IdProducto, Historial.IdDerivadoDet AS IdDerivado, Historial.IdTipo,
       Historial.Codigo, Historial.Producto, Historial.UBase, Historial.Costo, Periodos.IdMov,
       Periodos.IdVendedor, Periodos.Fecha
FROM Historial
JOIN Periodos ON Periodos.IdVendedor = Historial.IdVendedor AND Periodos.FechaAnt < Historial.Fecha
             AND Historial.Fecha <= Periodos.Fecha
LEFT JOIN Devuelto ON Devuelto.IdMov = Periodos.IdMov AND Devuelto.IdProducto = Historial.IdProducto
                  AND Devuelto.IdDerivadoDet = Historial.IdDerivadoDet
GROUP BY Devuelto.Devolucion, Devuelto.Diferencia, Historial.IdProducto, Historial.IdDerivadoDet,
         Historial.IdTipo, Historial.Codigo, Historial.Producto, Historial.UBase, Historial.Costo,
         Periodos.IdMov, Periodos.IdVendedor, Periodos.Fecha

-- 161
CREATE VIEW VWMovNSerie AS
WITH Items AS (
    SELECT Productos.IdProducto, 0 AS IdDerivado, Productos.Codigo, Productos.Producto, Productos.Costo
    FROM Productos
    UNION
    SELECT Derivados.IdProducto, Derivados.IdDerivado, Productos.Codigo, Derivados.Derivado, Productos.Costo
    FROM Derivados
    JOIN Productos ON Productos.IdProducto = Derivados.IdProducto)
SELECT Compras.Fecha, DocumentosRg.Documento, CAST(Compras.NDoc AS TEXT) AS NDoc, NSerie.IdNSerie,
       NSerie.IdProducto, NSerie.IdDerivado, NSerie.IdPVenta, NSerie.NSerie, NSerie.NSerieFin, NSerie.Estado,
       Items.Producto, 1 AS TipoMov, PVentas.PVenta, MovPVenta.IdMov, Movimientos.Descripcion, NSerie.IdPadre,
       Proveedores.Proveedor AS A
FROM MovPVenta
JOIN DetalleMovPVenta ON DetalleMovPVenta.IdMovPV = MovPVenta.IdMovPV
JOIN MovPVNSerie ON MovPVNSerie.IdDetMovPV = DetalleMovPVenta.IdDetMovPV
JOIN NSerie ON NSerie.IdNSerie = MovPVNSerie.IdNSerie
JOIN PVentas ON PVentas.IdPVenta = MovPVenta.IdPVenta
JOIN Movimientos ON Movimientos.IdMov = MovPVenta.IdMov
JOIN Items ON Items.IdProducto = NSerie.IdProducto AND Items.IdDerivado = NSerie.IdDerivado
JOIN Compras ON Compras.IdMov = MovPVenta.IdMov
JOIN DocumentosRg ON DocumentosRg.IdDocRg = Compras.IdDocRg
JOIN Proveedores ON Proveedores.IdProveedor = Compras.IdProveedor
UNION
SELECT Ventas.Fecha, DocumentosRg.Documento, CAST(Ventas.NDoc AS TEXT), NSerie.IdNSerie, NSerie.IdProducto,
       NSerie.IdDerivado, NSerie.IdPVenta, NSerie.NSerie, NSerie.NSerieFin, NSerie.Estado, Items.Producto, 2,
       PVentas.PVenta, MovPVenta.IdMov, Movimientos.Descripcion, NSerie.IdPadre,
       Clientes.Nombres || ' ' || Clientes.Apellidos
FROM MovPVenta
JOIN DetalleMovPVenta ON DetalleMovPVenta.IdMovPV = MovPVenta.IdMovPV
JOIN MovPVNSerie ON MovPVNSerie.IdDetMovPV = DetalleMovPVenta.IdDetMovPV
JOIN NSerie ON NSerie.IdNSerie = MovPVNSerie.IdNSerie
JOIN PVentas ON PVentas.IdPVenta = MovPVenta.IdPVenta
JOIN Movimientos ON Movimientos.IdMov = MovPVenta.IdMov
JOIN Items ON Items.IdProducto = NSerie.IdProducto AND Items.IdDerivado = NSerie.IdDerivado
JOIN Ventas ON Ventas.IdMov = MovPVenta.IdMov
JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg
JOIN Clientes ON Clientes.IdCliente = Ventas.IdCliente
WHERE Ventas.Estado = 1
UNION
SELECT MovPVenta.Fecha, DocumentosRg.Documento, CAST(MovPVenta.NDoc AS TEXT), NSerie.IdNSerie, NSerie.IdProducto,
       NSerie.IdDerivado, NSerie.IdPVenta, NSerie.NSerie, NSerie.NSerieFin, NSerie.Estado, Items.Producto, 3,
       PVentas.PVenta, MovPVenta.IdMov, Movimientos.Descripcion, NSerie.IdPadre, PVentas.PVenta
FROM MovPVenta
JOIN DetalleMovPVenta ON DetalleMovPVenta.IdMovPV = MovPVenta.IdMovPV
JOIN MovPVNSerie ON MovPVNSerie.IdDetMovPV = DetalleMovPVenta.IdDetMovPV
JOIN NSerie ON NSerie.IdNSerie = MovPVNSerie.IdNSerie
JOIN PVentas ON PVentas.IdPVenta = MovPVenta.IdPVenta
JOIN Movimientos ON Movimientos.IdMov = MovPVenta.IdMov
JOIN Items ON Items.IdProducto = NSerie.IdProducto AND Items.IdDerivado = NSerie.IdDerivado
JOIN DocumentosRg ON DocumentosRg.IdDocRg = MovPVenta.IdDocRg
LEFT JOIN (SELECT IdMov FROM Ventas WHERE Estado = 1) Vendida ON Vendida.IdMov = MovPVenta.IdMov
LEFT JOIN Compras ON Compras.IdMov = MovPVenta.IdMov
WHERE Vendida.IdMov IS NULL AND Compras.IdMov IS NULL

-- 162
CREATE VIEW VWComisiones AS
SELECT Productos.IdTipo, Productos.IdProducto, 0 AS IdDerivado, Productos.Codigo, Productos.Producto,
       Productos.Costo, Productos.Estado, Familias.Familia, Marcas.Marca, DetalleComision.IdComision,
       DetalleComision.IdDetComision, DetalleComision.Comision, DetalleComision.TipoC
FROM Familias
JOIN Productos ON Productos.IdFamilia = Familias.IdFamilia
JOIN Marcas ON Marcas.IdMarca = Productos.IdMarca
JOIN DetalleComision ON DetalleComision.IdEntidad = Productos.IdProducto
                    AND DetalleComision.IdTipo = Productos.IdTipo AND DetalleComision.IdDerivado = 0
UNION
SELECT Productos.IdTipo, Productos.IdProducto, Derivados.IdDerivado, Derivados.Codigo, Derivados.Derivado,
       ROUND(Productos.Costo * 1.0 / NULLIF(Productos.UBase, 0) * Derivados.Cantidad, 4), Productos.Estado,
       Familias.Familia, Marcas.Marca, DetalleComision.IdComision, DetalleComision.IdDetComision,
       DetalleComision.Comision, DetalleComision.TipoC
FROM Familias
JOIN Productos ON Productos.IdFamilia = Familias.IdFamilia
JOIN Marcas ON Marcas.IdMarca = Productos.IdMarca
JOIN Derivados ON Derivados.IdProducto = Productos.IdProducto
JOIN DetalleComision ON DetalleComision.IdEntidad = Productos.IdProducto
                    AND DetalleComision.IdTipo = Productos.IdTipo
                    AND DetalleComision.IdDerivado = Derivados.IdDerivado
UNION
SELECT Servicios.IdTipo, Servicios.IdServicio, 0, Servicios.Codigo, Servicios.Servicio, Servicios.Costo,
       Servicios.Estado, 'Servicio', 'Sin Marca', DetalleComision.IdComision, DetalleComision.IdDetComision,
       DetalleComision.Comision, DetalleComision.TipoC
FROM Servicios
JOIN DetalleComision ON DetalleComision.IdTipo = Servicios.IdTipo
                    AND DetalleComision.IdEntidad = Servicios.IdServicio AND DetalleComision.IdDerivado = 0

-- 163
CREATE VIEW VWComisionesN AS
SELECT Productos.IdTipo, Productos.IdProducto, 0 AS IdDerivado, Productos.Codigo, Productos.Producto,
       Productos.Costo, Productos.Estado, Familias.Familia, Marcas.Marca, CAST(NULL AS INTEGER) AS IdComision,
       CAST(NULL AS INTEGER) AS IdDetComision, CAST(NULL AS NUMERIC(19, 4)) AS Comision,
       CAST(NULL AS INTEGER) AS TipoC
FROM Familias
JOIN Productos ON Productos.IdFamilia = Familias.IdFamilia
JOIN Marcas ON Marcas.IdMarca = Productos.IdMarca
UNION
SELECT Productos.IdTipo, Productos.IdProducto, Derivados.IdDerivado, Derivados.Codigo, Derivados.Derivado,
       ROUND(Productos.Costo * 1.0 / NULLIF(Productos.UBase, 0) * Derivados.Cantidad, 4), Productos.Estado,
       Familias.Familia, Marcas.Marca, NULL, NULL, NULL, NULL
FROM Familias
JOIN Productos ON Productos.IdFamilia = Familias.IdFamilia
JOIN Marcas ON Marcas.IdMarca = Productos.IdMarca
JOIN Derivados ON Derivados.IdProducto = Productos.IdProducto
UNION
SELECT Servicios.IdTipo, Servicios.IdServicio, 0, Servicios.Codigo, Servicios.Servicio, Servicios.Costo,
       Servicios.Estado, 'Servicio', 'Sin Marca', NULL, NULL, NULL, NULL
FROM Servicios

-- 164
CREATE VIEW VWComisionesFamilia AS
SELECT DetalleComision.IdDetComision, DetalleComision.IdComision, DetalleComision.IdEntidad,
       DetalleComision.IdTipo, DetalleComision.Comision, DetalleComision.TipoC, Familias.Familia
FROM DetalleComision
JOIN Familias ON Familias.IdFamilia = DetalleComision.IdEntidad
WHERE DetalleComision.IdTipo = 10
UNION
SELECT NULL, NULL, Familias.IdFamilia, NULL, NULL, NULL, Familias.Familia
FROM Familias
UNION
SELECT DetalleComision.IdDetComision, DetalleComision.IdComision, DetalleComision.IdEntidad,
       DetalleComision.IdTipo, DetalleComision.Comision, DetalleComision.TipoC, 'SERVICIOS'
FROM DetalleComision
WHERE DetalleComision.IdEntidad = 0
UNION
SELECT NULL, NULL, 0, NULL, NULL, NULL, 'SERVICIOS'

-- 165
CREATE VIEW VWDetVentaRutero AS
SELECT Ventas.IdCliente, Vendedores.IdVendedor, Vendedores.Apellidos, Vendedores.Nombres, PVentas.PVenta,
       DetalleVenta.IdProSer AS IdProducto, DetalleVenta.IdTipo, DetalleVenta.IdDerivado, DetalleVenta.IdPrecio,
       Ventas.Fecha, DocumentosRg.Documento, Ventas.NDoc, Ventas.Estado, DetalleVenta.Cantidad,
       Productos.Codigo, Productos.Producto, Productos.UBase, Productos.Costo, DetalleVenta.Monto,
       Productos.IdFamilia, Familias.Familia, VentasVendedor.Estado AS EstadoV, CuentasC.IdCuenta,
       CuentasC.Saldo, CuentasC.FechaV, Pagado.FechaAbono, Pagado.Abono
FROM VentasVendedor
JOIN Vendedores ON Vendedores.IdVendedor = VentasVendedor.IdVendedor
JOIN Ventas ON Ventas.IdVenta = VentasVendedor.IdVenta
JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg
JOIN PVentas ON PVentas.IdPVenta = Ventas.IdPVenta
JOIN DetalleVenta ON DetalleVenta.IdVenta = Ventas.IdVenta
LEFT JOIN CuentasC ON CuentasC.IdMov = Ventas.IdMov
LEFT JOIN (SELECT IdCuenta, MAX(Fecha) AS FechaAbono, ROUND(SUM(Abono), 4) AS Abono FROM AbonosC
           GROUP BY IdCuenta) Pagado ON Pagado.IdCuenta = CuentasC.IdCuenta
JOIN Productos ON Productos.IdProducto = DetalleVenta.IdProSer AND Productos.IdTipo = DetalleVenta.IdTipo
JOIN Familias ON Familias.IdFamilia = Productos.IdFamilia
WHERE DetalleVenta.IdDerivado = 0
UNION ALL
SELECT Ventas.IdCliente, Vendedores.IdVendedor, Vendedores.Apellidos, Vendedores.Nombres, PVentas.PVenta,
       DetalleVenta.IdProSer, DetalleVenta.IdTipo, DetalleVenta.IdDerivado, DetalleVenta.IdPrecio, Ventas.Fecha,
       DocumentosRg.Documento, Ventas.NDoc, Ventas.Estado, DetalleVenta.Cantidad, Derivados.Codigo,
       Derivados.Derivado, Derivados.Cantidad,
       ROUND(Productos.Costo * 1.0 / NULLIF(Productos.UBase, 0) * Derivados.Cantidad, 4), DetalleVenta.Monto,
       Productos.IdFamilia, Familias.Familia, VentasVendedor.Estado, CuentasC.IdCuenta, CuentasC.Saldo,
       CuentasC.FechaV, Pagado.FechaAbono, Pagado.Abono
FROM VentasVendedor
JOIN Vendedores ON Vendedores.IdVendedor = VentasVendedor.IdVendedor
JOIN Ventas ON Ventas.IdVenta = VentasVendedor.IdVenta
JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg
JOIN PVentas ON PVentas.IdPVenta = Ventas.IdPVenta
JOIN DetalleVenta ON DetalleVenta.IdVenta = Ventas.IdVenta
LEFT JOIN CuentasC ON CuentasC.IdMov = Ventas.IdMov
LEFT JOIN (SELECT IdCuenta, MAX(Fecha) AS FechaAbono, ROUND(SUM(Abono), 4) AS Abono FROM AbonosC
           GROUP BY IdCuenta) Pagado ON Pagado.IdCuenta = CuentasC.IdCuenta
JOIN Productos ON Productos.IdProducto = DetalleVenta.IdProSer AND Productos.IdTipo = DetalleVenta.IdTipo
JOIN Familias ON Familias.IdFamilia = Productos.IdFamilia
JOIN Derivados ON Derivados.IdProducto = Productos.IdProducto AND Derivados.IdDerivado = DetalleVenta.IdDerivado
UNION ALL
SELECT Ventas.IdCliente, Vendedores.IdVendedor, Vendedores.Apellidos, Vendedores.Nombres, PVentas.PVenta,
       DetalleVenta.IdProSer, DetalleVenta.IdTipo, DetalleVenta.IdDerivado, DetalleVenta.IdPrecio, Ventas.Fecha,
       DocumentosRg.Documento, Ventas.NDoc, Ventas.Estado, DetalleVenta.Cantidad, Servicios.Codigo,
       Servicios.Servicio, 1, Servicios.Costo, DetalleVenta.Monto, 0, 'Servicio', VentasVendedor.Estado,
       CuentasC.IdCuenta, CuentasC.Saldo, CuentasC.FechaV, Pagado.FechaAbono, Pagado.Abono
FROM VentasVendedor
JOIN Vendedores ON Vendedores.IdVendedor = VentasVendedor.IdVendedor
JOIN Ventas ON Ventas.IdVenta = VentasVendedor.IdVenta
JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg
JOIN PVentas ON PVentas.IdPVenta = Ventas.IdPVenta
JOIN DetalleVenta ON DetalleVenta.IdVenta = Ventas.IdVenta
LEFT JOIN CuentasC ON CuentasC.IdMov = Ventas.IdMov
LEFT JOIN (SELECT IdCuenta, MAX(Fecha) AS FechaAbono, ROUND(SUM(Abono), 4) AS Abono FROM AbonosC
           GROUP BY IdCuenta) Pagado ON Pagado.IdCuenta = CuentasC.IdCuenta
JOIN Servicios ON Servicios.IdTipo = DetalleVenta.IdTipo AND Servicios.IdServicio = DetalleVenta.IdProSer
WHERE DetalleVenta.IdDerivado = 0

-- 166
CREATE VIEW VWComisionesRutero AS
SELECT VWDetVentaRutero.IdCliente, VWDetVentaRutero.IdVendedor, VWDetVentaRutero.Nombres,
       VWDetVentaRutero.Apellidos, VWDetVentaRutero.PVenta, VWDetVentaRutero.IdProducto, VWDetVentaRutero.IdTipo,
       VWDetVentaRutero.IdDerivado, VWDetVentaRutero.Fecha, VWDetVentaRutero.Documento, VWDetVentaRutero.NDoc,
       VWDetVentaRutero.Estado, VWDetVentaRutero.Cantidad, VWDetVentaRutero.Codigo, VWDetVentaRutero.Producto,
       VWDetVentaRutero.UBase, VWDetVentaRutero.Costo, VWDetVentaRutero.IdFamilia, VWDetVentaRutero.Monto,
       VWDetVentaRutero.IdCuenta, VWDetVentaRutero.Saldo, VWDetVentaRutero.FechaV, VWDetVentaRutero.FechaAbono,
       VWDetVentaRutero.EstadoV, DetalleComision.Comision, DetalleComision.TipoC, DetalleComision.IdComision,
       Familias.Familia, Clientes.Nombres || ' ' || Clientes.Apellidos AS Cliente
FROM VWDetVentaRutero
JOIN DetalleComision ON DetalleComision.IdEntidad = VWDetVentaRutero.IdProducto
                    AND DetalleComision.IdTipo = VWDetVentaRutero.IdTipo
                    AND DetalleComision.IdDerivado = VWDetVentaRutero.IdDerivado
JOIN Vendedores ON Vendedores.IdVendedor = VWDetVentaRutero.IdVendedor
               AND Vendedores.IdComision = DetalleComision.IdComision
JOIN Familias ON Familias.IdFamilia = VWDetVentaRutero.IdFamilia
JOIN Clientes ON Clientes.IdCliente = VWDetVentaRutero.IdCliente
UNION
SELECT VWDetVentaRutero.IdCliente, VWDetVentaRutero.IdVendedor, VWDetVentaRutero.Nombres,
       VWDetVentaRutero.Apellidos, VWDetVentaRutero.PVenta, VWDetVentaRutero.IdProducto, VWDetVentaRutero.IdTipo,
       VWDetVentaRutero.IdDerivado, VWDetVentaRutero.Fecha, VWDetVentaRutero.Documento, VWDetVentaRutero.NDoc,
       VWDetVentaRutero.Estado, VWDetVentaRutero.Cantidad, VWDetVentaRutero.Codigo, VWDetVentaRutero.Producto,
       VWDetVentaRutero.UBase, VWDetVentaRutero.Costo, VWDetVentaRutero.IdFamilia, VWDetVentaRutero.Monto,
       VWDetVentaRutero.IdCuenta, VWDetVentaRutero.Saldo, VWDetVentaRutero.FechaV, VWDetVentaRutero.FechaAbono,
       VWDetVentaRutero.EstadoV, DetalleComision.Comision, DetalleComision.TipoC, DetalleComision.IdComision,
       'Servicio', Clientes.Nombres || ' ' || Clientes.Apellidos
FROM VWDetVentaRutero
JOIN DetalleComision ON DetalleComision.IdEntidad = VWDetVentaRutero.IdProducto
                    AND DetalleComision.IdTipo = VWDetVentaRutero.IdTipo
                    AND DetalleComision.IdDerivado = VWDetVentaRutero.IdDerivado
JOIN Vendedores ON Vendedores.IdVendedor = VWDetVentaRutero.IdVendedor
               AND Vendedores.IdComision = DetalleComision.IdComision
JOIN Clientes ON Clientes.IdCliente = VWDetVentaRutero.IdCliente
WHERE VWDetVentaRutero.IdFamilia = 0

-- 167
CREATE VIEW VWComisionesRuteroFamilia AS
SELECT VWDetVentaRutero.IdVendedor, VWDetVentaRutero.Nombres, VWDetVentaRutero.Apellidos, VWDetVentaRutero.PVenta,
       VWDetVentaRutero.Fecha, VWDetVentaRutero.Documento, VWDetVentaRutero.NDoc, VWDetVentaRutero.Estado,
       VWDetVentaRutero.IdFamilia, VWDetVentaRutero.Cantidad, VWDetVentaRutero.IdCuenta, VWDetVentaRutero.Monto,
       VWDetVentaRutero.Saldo, VWDetVentaRutero.FechaV, VWDetVentaRutero.FechaAbono, VWDetVentaRutero.EstadoV,
       DetalleComision.Comision, DetalleComision.TipoC, DetalleComision.IdComision, Familias.Familia
FROM VWDetVentaRutero
JOIN Vendedores ON Vendedores.IdVendedor = VWDetVentaRutero.IdVendedor
JOIN DetalleComision ON DetalleComision.IdComision = Vendedores.IdComision
JOIN Familias ON Familias.IdFamilia = VWDetVentaRutero.IdFamilia AND Familias.IdFamilia = DetalleComision.IdEntidad
WHERE DetalleComision.IdTipo = 10
UNION
SELECT VWDetVentaRutero.IdVendedor, VWDetVentaRutero.Nombres, VWDetVentaRutero.Apellidos, VWDetVentaRutero.PVenta,
       VWDetVentaRutero.Fecha, VWDetVentaRutero.Documento, VWDetVentaRutero.NDoc, VWDetVentaRutero.Estado,
       VWDetVentaRutero.IdFamilia, VWDetVentaRutero.Cantidad, VWDetVentaRutero.IdCuenta, VWDetVentaRutero.Monto,
       VWDetVentaRutero.Saldo, VWDetVentaRutero.FechaV, VWDetVentaRutero.FechaAbono, VWDetVentaRutero.EstadoV,
       DetalleComision.Comision, DetalleComision.TipoC, DetalleComision.IdComision, 'Servicios'
FROM VWDetVentaRutero
JOIN Vendedores ON Vendedores.IdVendedor = VWDetVentaRutero.IdVendedor
JOIN DetalleComision ON DetalleComision.IdComision = Vendedores.IdComision
WHERE VWDetVentaRutero.IdFamilia = 0 AND DetalleComision.IdEntidad = 0

-- 168
CREATE VIEW vwAllProdDer AS
SELECT Productos.IdProducto, 0 AS IdDerivado, Productos.Producto AS Descrip, Productos.UBase, Productos.IdMarca
FROM Productos
UNION
SELECT Derivados.IdProducto, Derivados.IdDerivado, Derivados.Derivado, Derivados.Cantidad, Productos.IdMarca
FROM Derivados
JOIN Productos ON Productos.IdProducto = Derivados.IdProducto

-- 169
CREATE VIEW VWGarantias AS
SELECT OrdenesServicio.Fecha, DocumentosRg.Documento, OrdenesServicio.NDoc,
       Clientes.Nombres || ' ' || Clientes.Apellidos AS Cliente, Productos.Producto, NSerie.NSerie, NSerie.Estado,
       OrdenesServicio.Estado AS EstadoOrden, OrdenesServicio.EstadoInterno, DetalleMovPVenta.Valor1,
       OrdenesServicio.Problema, OrdenesServicio.Observaciones, MovPVenta.IdMov,
       MovPVenta.Estado AS EstadoMovPVenta, Usuarios.Usuario
FROM Productos
JOIN DetalleMovPVenta ON DetalleMovPVenta.IdProducto = Productos.IdProducto
JOIN MovPVenta ON MovPVenta.IdMovPV = DetalleMovPVenta.IdMovPV
JOIN OrdenesServicio ON OrdenesServicio.IdMov = MovPVenta.IdMov
JOIN DocumentosRg ON DocumentosRg.IdDocRg = OrdenesServicio.IdDocRg
JOIN Clientes ON Clientes.IdCliente = OrdenesServicio.IdCliente
JOIN Movimientos ON Movimientos.IdMov = MovPVenta.IdMov
JOIN Usuarios ON Usuarios.IdUsuario = Movimientos.IdUsuario
LEFT JOIN MovPVNSerie ON MovPVNSerie.IdDetMovPV = DetalleMovPVenta.IdDetMovPV
LEFT JOIN NSerie ON NSerie.IdNSerie = MovPVNSerie.IdNSerie AND NSerie.IdProducto = Productos.IdProducto

-- 170
CREATE VIEW vwIngresosCaja AS
SELECT DISTINCT VWMovCaja.*,
       COALESCE(ClienteVenta.Nombres || ' ' || ClienteVenta.Apellidos,
                ClienteAbono.Nombres || ' ' || ClienteAbono.Apellidos) AS De
FROM VWMovCaja
LEFT JOIN AbonosC ON AbonosC.IdMov = VWMovCaja.IdMov
LEFT JOIN CuentasC ON CuentasC.IdCuenta = AbonosC.IdCuenta
LEFT JOIN Clientes ClienteAbono ON ClienteAbono.IdCliente = CuentasC.IdCliente
LEFT JOIN Ventas ON Ventas.IdMov = VWMovCaja.IdMov
LEFT JOIN Clientes ClienteVenta ON ClienteVenta.IdCliente = Ventas.IdCliente
WHERE VWMovCaja.TipoM = 1

-- 171
CREATE VIEW VWDAbonosC AS
SELECT AbonosC.IdMov, AbonosC.IdCuenta, 'Efectivo' AS Documento, 0 AS NDoc, DetalleMovCaja.Monto
FROM DetalleMovCaja
JOIN MovCaja ON MovCaja.IdMovCaja = DetalleMovCaja.IdMovCaja
JOIN AbonosC ON AbonosC.IdMov = MovCaja.IdMov
LEFT JOIN AbonosC ConDocumento ON ConDocumento.Estado = DetalleMovCaja.IdDocPago
WHERE MovCaja.TipoM = 1 AND AbonosC.Estado = 1 AND ConDocumento.IdMov IS NULL
UNION ALL
SELECT AbonosC.IdMov, AbonosC.IdCuenta, 'Depósito', MovCuentas.NDoc, DetalleMovCuenta.Monto
FROM DetalleMovCuenta
JOIN MovCuentas ON MovCuentas.IdMovCuenta = DetalleMovCuenta.IdMovCuenta
JOIN AbonosC ON AbonosC.IdMov = MovCuentas.IdMov
WHERE MovCuentas.TipoM = 1 AND AbonosC.Estado = 1
UNION ALL
SELECT AbonosC.IdMov, AbonosC.IdCuenta, 'Nota de Crédito', NotasCredito.NDoc, MovNtCredito.Monto
FROM AbonosC
JOIN MovNtCredito ON MovNtCredito.IdMov = AbonosC.IdMov
JOIN NotasCredito ON NotasCredito.IdDoc = MovNtCredito.IdNtCredito
WHERE AbonosC.Estado = 1

-- 172
CREATE VIEW VWCHAbonosC AS
SELECT AbonosC.IdMov, AbonosC.IdCuenta, 'Cheque' AS Documento, DocPago.NDoc, AbonosC.Abono AS Monto,
       AbonosC.Estado
FROM AbonosC
JOIN DocPago ON DocPago.IdDocPago = AbonosC.Estado
WHERE AbonosC.Estado <> 1

-- 173
CREATE VIEW VWCHAbonosP AS
SELECT AbonosP.IdMov, AbonosP.IdCuenta, 'Cheque' AS Documento, DocPago.NDoc, AbonosP.Abono AS Monto,
       AbonosP.Estado, DocPago.FechaV AS Fecha
FROM AbonosP
JOIN DocPago ON DocPago.IdDocPago = AbonosP.Estado
WHERE AbonosP.Estado <> 1

-- 174
CREATE VIEW VWDAbonosP AS
SELECT AbonosP.IdMov, AbonosP.IdCuenta, 'Efectivo' AS Documento, 0 AS NDoc, DetalleMovCaja.Monto,
       MovCaja.Fecha
FROM DetalleMovCaja
JOIN MovCaja ON MovCaja.IdMovCaja = DetalleMovCaja.IdMovCaja
JOIN AbonosP ON AbonosP.IdMov = MovCaja.IdMov
LEFT JOIN AbonosP ConDocumento ON ConDocumento.Estado = DetalleMovCaja.IdDocPago
WHERE MovCaja.TipoM = 2 AND AbonosP.Estado = 1 AND ConDocumento.IdMov IS NULL
UNION ALL
SELECT AbonosP.IdMov, AbonosP.IdCuenta, 'Nota de Crédito', NotasCredito.NDoc, MovNtCredito.Monto, AbonosP.Fecha
FROM AbonosP
JOIN MovNtCredito ON MovNtCredito.IdMov = AbonosP.IdMov
JOIN NotasCredito ON NotasCredito.IdDoc = MovNtCredito.IdNtCredito
WHERE AbonosP.Estado = 1

-- 175
CREATE VIEW VWComisionXProducto AS
SELECT ROUND(SUM(DetalleVenta.Monto), 4) AS Monto, VWVentasXVendedor.IdVendedor, DetalleVenta.IdProSer AS IdProducto,
       DetalleVenta.IdDerivado, Marcas.Marca, DetalleComision.Comision, Marcas.IdMarca, VWVentasXVendedor.Vendedor,
       DetalleVenta.Cantidad, Ventas.Fecha
FROM VWVentasXVendedor
JOIN DetalleVenta ON DetalleVenta.IdVenta = VWVentasXVendedor.IdVenta
JOIN vwAllProdDer ON vwAllProdDer.IdProducto = DetalleVenta.IdProSer
                 AND vwAllProdDer.IdDerivado = DetalleVenta.IdDerivado
JOIN Marcas ON Marcas.IdMarca = vwAllProdDer.IdMarca
JOIN Comisiones ON Comisiones.IdComision = VWVentasXVendedor.IdComision
JOIN DetalleComision ON DetalleComision.IdComision = Comisiones.IdComision
                    AND DetalleComision.IdDerivado = vwAllProdDer.IdDerivado
                    AND DetalleComision.IdEntidad = vwAllProdDer.IdProducto
                    AND DetalleComision.IdTipo = DetalleVenta.IdTipo
JOIN Ventas ON Ventas.IdVenta = VWVentasXVendedor.IdVenta
WHERE Ventas.Estado IN (1, 6, 3)
GROUP BY DetalleVenta.IdTipo, VWVentasXVendedor.IdVendedor, DetalleVenta.IdProSer, DetalleVenta.IdDerivado,
         Marcas.Marca, DetalleComision.Comision, Marcas.IdMarca, VWVentasXVendedor.Vendedor, DetalleVenta.Cantidad,
         Ventas.Fecha
HAVING DetalleVenta.IdTipo = 1

-- 176
CREATE VIEW VWKardexCaja AS
SELECT MovCaja.IdCaja, MovCaja.Fecha, MovCaja.NDoc, MovCaja.Motivo, Pagos.Pago, MovCaja.TipoM,
       DetalleMovCaja.Monto AS Ingresos, 0 AS Egresos, MovCaja.Estado, DetalleMovCaja.Saldo, MovCaja.IdMovCaja,
       DetalleMovCaja.IdDetMovCaja
FROM MovCaja
JOIN DetalleMovCaja ON DetalleMovCaja.IdMovCaja = MovCaja.IdMovCaja
JOIN Pagos ON Pagos.IdPago = DetalleMovCaja.IdPago
WHERE MovCaja.TipoM = 1
UNION ALL
SELECT MovCaja.IdCaja, MovCaja.Fecha, MovCaja.NDoc, MovCaja.Motivo, Pagos.Pago, MovCaja.TipoM, 0,
       DetalleMovCaja.Monto, MovCaja.Estado, DetalleMovCaja.Saldo, MovCaja.IdMovCaja, DetalleMovCaja.IdDetMovCaja
FROM MovCaja
JOIN DetalleMovCaja ON DetalleMovCaja.IdMovCaja = MovCaja.IdMovCaja
JOIN Pagos ON Pagos.IdPago = DetalleMovCaja.IdPago
WHERE MovCaja.TipoM = 2

-- 177
CREATE VIEW VWGastos AS
SELECT COALESCE(MovCaja.Fecha, MovCuentas.Fecha) AS Fecha, Gastos.Gasto, MovGastos.Monto,
       COALESCE(MovCaja.Motivo, MovCuentas.Descripcion) AS Motivo,
       COALESCE(Cajas.Caja, Cuentas.Numero || ' ' || Cuentas.Nombre) AS Origen,
       COALESCE(Pagos.Pago, DocumentosRg.Documento) AS Documento,
       COALESCE(MovCaja.IdMov, MovCuentas.IdMov) AS IdMov
FROM MovGastos
JOIN Gastos ON Gastos.IdGasto = MovGastos.IdGasto
LEFT JOIN MovCuentas ON MovCuentas.IdMov = MovGastos.IdMov
LEFT JOIN Cuentas ON Cuentas.IdCuenta = MovCuentas.IdCuenta
LEFT JOIN Pagos ON Pagos.IdPago = MovCuentas.IdPago
LEFT JOIN MovCaja ON MovCaja.IdMov = MovGastos.IdMov
LEFT JOIN Cajas ON Cajas.IdCaja = MovCaja.IdCaja
LEFT JOIN DocumentosRg ON DocumentosRg.IdDocRg = MovCaja.IdDocRg

-- 178
CREATE VIEW VWUtilidades AS
SELECT VWDetalleMovPVenta.Fecha, VWDetalleMovPVenta.Documento, CAST(VWDetalleMovPVenta.NDoc AS TEXT) AS NDoc,
       VWDetalleMovPVenta.Codigo, VWDetalleMovPVenta.Producto AS Descrip, VWDetalleMovPVenta.Cantidad,
       VWDetalleMovPVenta.Costo, 0 AS Monto, 'Egreso ' || VWDetalleMovPVenta.Motivo AS Cliente, 'General' AS TipoC,
       VWDetalleMovPVenta.PVenta, VWDetalleMovPVenta.Estado
FROM VWDetalleMovPVenta
WHERE VWDetalleMovPVenta.TipoM = 2
  AND NOT EXISTS (SELECT 1 FROM Ventas WHERE Ventas.IdMov = VWDetalleMovPVenta.IdMov)
UNION ALL
SELECT Fecha, Documento, CAST(NDoc AS TEXT), Codigo, Descrip, Cantidad, Costo, Monto, Cliente, TipoC, PVenta, Estado
FROM VWDetalleVentas

-- 179
CREATE VIEW VWProductosPrecios AS
SELECT Productos.IdProducto, Productos.CodBar, Productos.Codigo, Productos.Producto, Familias.Familia, Marcas.Marca,
       Productos.Descripcion, Productos.Costo, Productos.UBase, Productos.Estado, Productos.IdTipo, Precios.Precio,
       Precios.Descripcion AS "Nombre Precio",
       CASE Precios.TipoP WHEN 1 THEN 'Directo' WHEN 2 THEN '%Ganancia' WHEN 3 THEN '%Descuento' END
           AS "Tipo Precio",
       Precios.CMinima AS CMin, Precios.Pred, Precios.TipoP, Precios.IdPrecio, TipoClientes.Cliente, Proveedores.Proveedor,
       Productos.Valor1
FROM Familias
JOIN Productos ON Productos.IdFamilia = Familias.IdFamilia
JOIN Marcas ON Marcas.IdMarca = Productos.IdMarca
JOIN Precios ON Precios.IdProSer = Productos.IdProducto AND Precios.IdTipo = Productos.IdTipo
LEFT JOIN Pagos ON Pagos.IdPago = Precios.TipoPago
JOIN TipoClientes ON TipoClientes.IdTipoC = Precios.IdTipoC
JOIN Proveedores ON Proveedores.IdProveedor = Productos.IdProveedor
WHERE Precios.IdDerivado = 0

-- 180
CREATE VIEW VWMaxMin AS
SELECT ExPVenta.IdPVenta, PVentas.PVenta, ExPVenta.IdProducto, Productos.Codigo, Productos.Producto, ExPVenta.SMax,
       ExPVenta.SMin, PVentas.TipoPv, PVentas.Estado, VWExistenciaPVenta.Existencia, Productos.UBase
FROM Productos
JOIN ExPVenta ON ExPVenta.IdProducto = Productos.IdProducto
JOIN PVentas ON PVentas.IdPVenta = ExPVenta.IdPVenta
JOIN VWExistenciaPVenta ON VWExistenciaPVenta.IdProducto = Productos.IdProducto
                       AND VWExistenciaPVenta.IdPVenta = ExPVenta.IdPVenta
WHERE PVentas.Estado = 1

-- 181
CREATE VIEW VWDetalleVentasFechaA AS
SELECT DetalleVenta.IdDetalleV, DetalleVenta.IdVenta, DetalleVenta.IdTipo, DetalleVenta.IdProSer,
       DetalleVenta.IdDerivado, DetalleVenta.Cantidad, DetalleVenta.Monto, DetalleVenta.Descuento,
       DetalleVenta.Costo, DetalleVenta.Valor1, DetalleVenta.IdPrecio, Productos.Codigo,
       Productos.Producto AS Descrip, Productos.UBase, Ventas.IdDocRg, Ventas.NDoc,
       DocumentosRg.Documento, Ventas.Fecha, Ventas.Estado, PVentas.PVenta, Usuarios.Usuario,
       Productos.Descripcion, COALESCE(Proveedores.Proveedor, '[Ninguno]') AS Proveedor, Productos.Valor1 AS Espera,
       Clientes.Nombres || ' ' || Clientes.Apellidos AS Cliente, TipoClientes.Cliente AS TipoC,
       Clientes.Codigo AS CodigoC,
       Cuentas.Saldo AS Saldo,
       Abonos.FechaAbono AS FechaAbono, Ventas.Descuento AS DesVT
FROM DetalleVenta
JOIN Productos ON Productos.IdProducto = DetalleVenta.IdProSer
JOIN Ventas ON Ventas.IdVenta = DetalleVenta.IdVenta
JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg
JOIN PVentas ON PVentas.IdPVenta = Ventas.IdPVenta
JOIN Movimientos ON Movimientos.IdMov = Ventas.IdMov
JOIN Usuarios ON Usuarios.IdUsuario = Movimientos.IdUsuario
JOIN Clientes ON Clientes.IdCliente = Ventas.IdCliente
JOIN TipoClientes ON TipoClientes.IdTipoC = Clientes.IdTipoC
LEFT JOIN Proveedores ON Proveedores.IdProveedor = Productos.IdProveedor
LEFT JOIN (SELECT IdMov, ROUND(SUM(Saldo), 4) AS Saldo FROM CuentasC GROUP BY IdMov) Cuentas ON Cuentas.IdMov = Ventas.IdMov
LEFT JOIN (SELECT CuentasC.IdMov, MAX(AbonosC.Fecha) AS FechaAbono FROM CuentasC JOIN AbonosC ON AbonosC.IdCuenta = CuentasC.IdCuenta
           GROUP BY CuentasC.IdMov) Abonos ON Abonos.IdMov = Ventas.IdMov
WHERE DetalleVenta.IdDerivado = 0 AND DetalleVenta.IdTipo IN (1, 3)
UNION ALL
SELECT DetalleVenta.IdDetalleV, DetalleVenta.IdVenta, DetalleVenta.IdTipo, DetalleVenta.IdProSer,
       DetalleVenta.IdDerivado, DetalleVenta.Cantidad, DetalleVenta.Monto, DetalleVenta.Descuento,
       DetalleVenta.Costo, DetalleVenta.Valor1, DetalleVenta.IdPrecio, Derivados.Codigo,
       Derivados.Derivado, Derivados.Cantidad, Ventas.IdDocRg, Ventas.NDoc,
       DocumentosRg.Documento, Ventas.Fecha, Ventas.Estado, PVentas.PVenta, Usuarios.Usuario,
       Productos.Descripcion, COALESCE(Proveedores.Proveedor, '[Ninguno]'), Productos.Valor1,
       Clientes.Nombres || ' ' || Clientes.Apellidos, TipoClientes.Cliente,
       Clientes.Codigo,
       Cuentas.Saldo,
       Abonos.FechaAbono, Ventas.Descuento
FROM DetalleVenta
JOIN Derivados ON Derivados.IdDerivado = DetalleVenta.IdDerivado
JOIN Productos ON Productos.IdProducto = DetalleVenta.IdProSer
JOIN Ventas ON Ventas.IdVenta = DetalleVenta.IdVenta
JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg
JOIN PVentas ON PVentas.IdPVenta = Ventas.IdPVenta
JOIN Movimientos ON Movimientos.IdMov = Ventas.IdMov
JOIN Usuarios ON Usuarios.IdUsuario = Movimientos.IdUsuario
JOIN Clientes ON Clientes.IdCliente = Ventas.IdCliente
JOIN TipoClientes ON TipoClientes.IdTipoC = Clientes.IdTipoC
LEFT JOIN Proveedores ON Proveedores.IdProveedor = Productos.IdProveedor
LEFT JOIN (SELECT IdMov, ROUND(SUM(Saldo), 4) AS Saldo FROM CuentasC GROUP BY IdMov) Cuentas ON Cuentas.IdMov = Ventas.IdMov
LEFT JOIN (SELECT CuentasC.IdMov, MAX(AbonosC.Fecha) AS FechaAbono FROM CuentasC JOIN AbonosC ON AbonosC.IdCuenta = CuentasC.IdCuenta
           GROUP BY CuentasC.IdMov) Abonos ON Abonos.IdMov = Ventas.IdMov
WHERE DetalleVenta.IdTipo IN (1, 3)
UNION ALL
SELECT DetalleVenta.IdDetalleV, DetalleVenta.IdVenta, DetalleVenta.IdTipo, DetalleVenta.IdProSer,
       DetalleVenta.IdDerivado, DetalleVenta.Cantidad, DetalleVenta.Monto, DetalleVenta.Descuento,
       DetalleVenta.Costo, DetalleVenta.Valor1, DetalleVenta.IdPrecio, Servicios.Codigo, Servicios.Servicio, CAST(1 AS NUMERIC),
       Ventas.IdDocRg, Ventas.NDoc, DocumentosRg.Documento, Ventas.Fecha, Ventas.Estado, PVentas.PVenta,
       Usuarios.Usuario, Servicios.Descripcion, '[Ninguno]', Servicios.Valor1,
       Clientes.Nombres || ' ' || Clientes.Apellidos, TipoClientes.Cliente, Clientes.Codigo,
       Cuentas.Saldo,
       Abonos.FechaAbono, Ventas.Descuento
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
LEFT JOIN (SELECT CuentasC.IdMov, MAX(AbonosC.Fecha) AS FechaAbono FROM CuentasC JOIN AbonosC ON AbonosC.IdCuenta = CuentasC.IdCuenta
           GROUP BY CuentasC.IdMov) Abonos ON Abonos.IdMov = Ventas.IdMov
WHERE Servicios.IdTipo = 2

-- 182
CREATE VIEW VWDetalleCombo AS
SELECT Parte.Codigo, Parte.Producto, DetalleCombo.Cantidad, DetalleCombo.Orden, Combo.Producto AS Base,
       Combo.Codigo AS CodigoBase, DetalleCombo.IdDerivado, DetalleCombo.IdTipo, Precios.Descripcion AS Precio
FROM DetalleCombo
JOIN Productos Parte ON Parte.IdProducto = DetalleCombo.IdProSer
JOIN Productos Combo ON Combo.IdProducto = DetalleCombo.IdProducto
LEFT JOIN Precios ON Precios.IdPrecio = DetalleCombo.Precio
WHERE DetalleCombo.IdDerivado = 0 AND DetalleCombo.IdTipo IN (1, 4)
UNION
SELECT Derivados.Codigo, Derivados.Derivado, DetalleCombo.Cantidad, DetalleCombo.Orden, Combo.Producto,
       Combo.Codigo, DetalleCombo.IdDerivado, DetalleCombo.IdTipo, Precios.Descripcion
FROM DetalleCombo
JOIN Derivados ON Derivados.IdDerivado = DetalleCombo.IdDerivado
JOIN Productos Combo ON Combo.IdProducto = DetalleCombo.IdProducto
LEFT JOIN Precios ON Precios.IdPrecio = DetalleCombo.Precio
WHERE DetalleCombo.IdDerivado <> 0
UNION
SELECT Servicios.Codigo, Servicios.Servicio, DetalleCombo.Cantidad, DetalleCombo.Orden, Combo.Producto,
       Combo.Codigo, DetalleCombo.IdDerivado, DetalleCombo.IdTipo, Precios.Descripcion
FROM DetalleCombo
JOIN Servicios ON Servicios.IdServicio = DetalleCombo.IdProSer
JOIN Productos Combo ON Combo.IdProducto = DetalleCombo.IdProducto
LEFT JOIN Precios ON Precios.IdPrecio = DetalleCombo.Precio
WHERE DetalleCombo.IdTipo = 2
