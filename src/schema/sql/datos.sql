-- Rows a new database starts with. Each only fills a missing key: an existing row is kept.

-- The administrator has no usable password until he sets one at his first log-in.
INSERT INTO Usuarios (IdUsuario, IdEmpleado, Nombre, Usuario, Clave, Permisos, Estado, Valor1)
VALUES (1, 1, 'Administrador', 'Administrador', NULL, '', 1, '') ON CONFLICT DO NOTHING;

-- The general lot: stock of products without lot control.
INSERT INTO Lotes (IdLote, Lote, FechaV, Valor1) VALUES (1, 'General', '1900-01-01', NULL) ON CONFLICT DO NOTHING;

-- Document 1 is the unnumbered sale a cash desk charges later (type 0: only the cash-desk lists
-- offer it). A counter sale paid at once takes a number of its own: document 2.
INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (1, 1, 'Venta', 0, 1) ON CONFLICT DO NOTHING;
INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (2, 1, 'Factura', 2, 1) ON CONFLICT DO NOTHING;

-- Cash and bank lines without a document point to document 0, whose issuer 0 must exist.
INSERT INTO Emisores (IdEmisor, Emisor, TipoE) VALUES (0, '', 0) ON CONFLICT DO NOTHING;
INSERT INTO DocPago (IdDocPago, IdEmisor, NDoc, FechaV, Info, Estado) VALUES (0, 0, 0, '1900-01-01', '', 1) ON CONFLICT DO NOTHING;
-- AbonosC/AbonosP.Estado 1 means "paid directly", so no payment document may ever be number 1.
INSERT INTO DocPago (IdDocPago, IdEmisor, NDoc, FechaV, Info, Estado) VALUES (1, 0, 0, '1900-01-01', 'Reservado', 0) ON CONFLICT DO NOTHING;

INSERT INTO Pagos (IdPago, Pago) VALUES (1, 'Efectivo') ON CONFLICT DO NOTHING;
INSERT INTO Pagos (IdPago, Pago) VALUES (2, 'Transferencia') ON CONFLICT DO NOTHING;
INSERT INTO Pagos (IdPago, Pago) VALUES (3, 'Cheque') ON CONFLICT DO NOTHING;
INSERT INTO Pagos (IdPago, Pago) VALUES (4, 'Nota de Crédito Bancaria') ON CONFLICT DO NOTHING;
INSERT INTO Pagos (IdPago, Pago) VALUES (5, 'Depósito') ON CONFLICT DO NOTHING;
INSERT INTO Pagos (IdPago, Pago) VALUES (6, 'Nota de Crédito') ON CONFLICT DO NOTHING;
INSERT INTO Pagos (IdPago, Pago) VALUES (7, 'Crédito') ON CONFLICT DO NOTHING;
INSERT INTO Pagos (IdPago, Pago) VALUES (8, 'Tarjeta') ON CONFLICT DO NOTHING;

INSERT INTO EstadosOrdenS (IdEstado, Descrip) VALUES (0, 'Pendiente') ON CONFLICT DO NOTHING;
INSERT INTO EstadosOrdenS (IdEstado, Descrip) VALUES (1, 'En Proceso') ON CONFLICT DO NOTHING;
INSERT INTO EstadosOrdenS (IdEstado, Descrip) VALUES (2, 'Terminado') ON CONFLICT DO NOTHING;

INSERT INTO ProSer (IdTipo, Descripcion) VALUES (1, 'Producto') ON CONFLICT DO NOTHING;
INSERT INTO ProSer (IdTipo, Descripcion) VALUES (2, 'Servicio') ON CONFLICT DO NOTHING;

INSERT INTO Genericos (IdGen, Generico) VALUES (1, 'Unidad') ON CONFLICT DO NOTHING;
INSERT INTO Genericos (IdGen, Generico) VALUES (2, 'Libra') ON CONFLICT DO NOTHING;
INSERT INTO Genericos (IdGen, Generico) VALUES (3, 'Kilogramo') ON CONFLICT DO NOTHING;
INSERT INTO Genericos (IdGen, Generico) VALUES (4, 'Litro') ON CONFLICT DO NOTHING;
INSERT INTO Genericos (IdGen, Generico) VALUES (5, 'Metro') ON CONFLICT DO NOTHING;

-- The sales screen's default client is client 1, the final consumer.
INSERT INTO TipoClientes (IdTipoC, Cliente, Estado, NCodigo) VALUES (1, 'General', 1, 1) ON CONFLICT DO NOTHING;
INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Direccion, Nit, Tel, Estado, Valor1, CreditoMax, NDias, Empresa, Codigo)
VALUES (1, 1, 'CONSUMIDOR FINAL', '', '', 'C/F', '', 1, NULL, 0, 0, NULL, '1') ON CONFLICT DO NOTHING;
