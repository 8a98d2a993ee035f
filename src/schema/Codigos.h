#pragma once
// The small codes that columns of the data model hold. Every writer and reader uses these
// names instead of bare numbers, so that a value means the same thing everywhere.

namespace zelbo::codigos {

/// `Movimientos.Tablas`: which kinds of tables a posting wrote. Several codes are joined with
/// commas in the order the posting writes them (a purchase that enters stock, pays partly in
/// cash and partly by bank and leaves a payable: "1,4,12,9,5").
namespace CodigosTablasMov {
constexpr int Sesion = 0;                          ///< log-in and log-out rows: the number 0, not text
constexpr const char* Ninguna = "0";               ///< points and commission plans, price-name changes
constexpr const char* Vacia = "";                  ///< route settlements, stock count, suggested order
constexpr const char* Taller = " ";                ///< workshop order
constexpr const char* Compra = "1";
constexpr const char* Venta = "2";                 ///< dispatch, the cash desk's charge
constexpr const char* VentaConExistencias = "2,4"; ///< sale, its replacement or annulment, reprint
constexpr const char* Existencias = "4";           ///< receipts, issues, returns
constexpr const char* Traslado = "4,4";            ///< transfers, production, consignment
constexpr const char* Credito = "5";
constexpr const char* PagoProveedor = "6";
constexpr const char* CambioCuenta = "7";          ///< due date, notes or rate of an account
constexpr const char* PagoCliente = "8";
constexpr const char* Caja = "9";
constexpr const char* Documentos = "10";
constexpr const char* Clientes = "11";             ///< clients and sellers
constexpr const char* Bancos = "12";               ///< bank accounts and bank payments; deleted notes
constexpr const char* Resoluciones = "13";         ///< `IdLLave` = `IdResolucion`
constexpr const char* Productos = "14";            ///< products, lots, product prices
constexpr const char* Proveedores = "15";
constexpr const char* Servicios = "16";
constexpr const char* Usuarios = "17";
constexpr const char* Derivados = "18";
constexpr const char* PVentas = "22";
constexpr const char* Cajas = "25";                ///< registers; deletions of plans and small catalogues
constexpr const char* Notas = "27";
constexpr const char* OrdenCompra = "29";
constexpr const char* Sincronizacion = "xx";       ///< import of a transfer file
} // namespace CodigosTablasMov

/// `TipoM` of `MovPVenta`, `MovCaja`, `MovCuentas`.
namespace TiposMovimiento {
constexpr int Ingreso = 1;
constexpr int Egreso = 2;
}

/// `CuentasC.TipoM` and `CuentasP.TipoM`.
namespace TiposCuenta {
constexpr int PorCobrar = 1;
constexpr int PorPagar = 2;
}

/// `AbonosC.TipoM`.
namespace EstadosAbonoCliente {
constexpr int Anulado = 0;
constexpr int Cancelado = 1;
constexpr int EnCobro = 3;
}

/// `AbonosP.TipoM`.
namespace EstadosAbonoProveedor {
constexpr int Anulado = 0;
constexpr int Cancelado = 1;
constexpr int Descuento = 3;
constexpr int EnCobro = 4;
}

/// `AbonosC.Estado` / `AbonosP.Estado`: this value, or the `IdDocPago` of the paying document.
/// `DocPago` key 1 is reserved in the initial data so that the two never meet.
namespace AbonoEstado {
constexpr int PagoDirecto = 1;
}

/// `Ventas.Estado`.
namespace EstadosVenta {
constexpr int Anulada = 0;
constexpr int Venta = 1;
constexpr int Pedido = 2;
constexpr int EnCaja = 3;
constexpr int Cotizacion = 4;
constexpr int Consignacion = 6;
}

/// `Compras.Estado`.
namespace EstadosCompra {
constexpr int Anulada = 0;
constexpr int ConIngreso = 1;
constexpr int SinIngreso = 3;
}

/// `MovPVenta.Estado`.
namespace EstadosMovPVenta {
constexpr int Anulado = 0;
constexpr int Aplicado = 1;
constexpr int Pendiente = 3;
}

/// `OrdenesCompra.Estado` of an order suggested by the sales screen.
namespace EstadosOrdenCompra {
constexpr int Sugerida = -1;
}

/// `DocPago.Estado`; `EstadoDoc` of cash and bank lines; `MovDocPago.Estado`.
namespace EstadosDocPago {
constexpr int Anulado = 0;
constexpr int EnCobro = 1;      ///< in a register, or in clearing at the bank
constexpr int Bloqueado = 2;    ///< out of the register for collection (returnable), or blocked
constexpr int Rechazado = 3;
constexpr int Cobrado = 4;
constexpr int Incobrable = 5;
constexpr int Entregado = 6;    ///< out of the register, not returnable
}

/// `MovDocPago.Origen`.
namespace OrigenesDocPago {
constexpr int Caja = 1;   ///< `IdOrigen` = `IdCaja`
constexpr int Cuenta = 2; ///< `IdOrigen` = `IdCuenta`
}

/// `Estado` of `NotasCredito` and `NotasDebito`.
namespace EstadosNota {
constexpr int Anulada = 0;
constexpr int Abierta = 1;
constexpr int Liquidada = 2;
}

/// `Tipo` of `NotasCredito` and `NotasDebito`.
namespace TiposNota {
constexpr int Proveedor = 1;
constexpr int Cliente = 2;
constexpr int SaldoCliente = -2; ///< the client's credit balance, one row per client
}

/// `OrdenesServicio.Estado`; any other value is shown as "Pendiente".
namespace EstadosOrdenServicio {
constexpr int Abierta = 1;
constexpr int FacturadaSinRepuestos = 2;
constexpr int FacturadaConRepuestos = 3;
constexpr int Concluida = 4;
}

/// `CuadreVendedores.Estado`.
namespace EstadosCuadre {
constexpr int Mercaderia = 1;
constexpr int Dinero = 2;
}

/// `NSerie.Estado`, `MovPVNSerie.Estado`. 1 to 99 count as in stock, 100 and above as issued;
/// a negative value is reserved by the movement whose id is its absolute value.
namespace EstadosNSerie {
constexpr int Borrado = 0;
constexpr int EnBodega = 1;
constexpr int RmaLocal = 2;
constexpr int CambioGarantia = 10;
constexpr int RmaExterno = 99;
constexpr int LimiteEnExistencia = 100;
constexpr int Vendido = 101;
constexpr int GarantiaProveedor = 102;
constexpr int SalidaBodega = 104;
}

/// `ColaDeEntregas.Estado`.
namespace EstadosCola {
constexpr int Entregada = 0;
constexpr int EnEspera = 1;
}

/// `Resoluciones.Estado`.
namespace EstadosResolucion {
constexpr int Agotada = 0;
constexpr int Vigente = 1;
}

/// `DocumentosRg.TipoD`.
namespace TiposDocumento {
constexpr int Compras = 1;
constexpr int Ventas = 2;
constexpr int Ingresos = 3;
constexpr int Egresos = 4;
constexpr int Caja = 5;
constexpr int FacturaCaja = 7;
constexpr int Consignaciones = 8;
constexpr int Taller = 9;
constexpr int Cotizaciones = 12;
constexpr int Pedidos = 22;
}

/// `PVentas.TipoPv`; -N is route seller N's truck stock.
namespace TiposPVenta {
constexpr int Bodega = 1;
constexpr int SalaVenta = 2;
constexpr int Taller = 3;
constexpr int Sucursal = 4;
constexpr int Rma = 5;
}

/// `IdTipo` of sale lines, prices, combo lines, workshop lines, commission rules, services, `ProSer`.
namespace TiposItem {
constexpr int Producto = 1;
constexpr int Servicio = 2;
constexpr int Familia = 10;      ///< commission rules only
constexpr int NombrePrecio = 20; ///< commission rules only
}

/// `Productos.IdTipo`.
namespace TiposProducto {
constexpr int Normal = 1;
constexpr int Combo = 3;
constexpr int Coleccion = 4;
}

/// `Precios.TipoP`.
namespace TiposPrecio {
constexpr int Directo = 1;
constexpr int Ganancia = 2;
constexpr int Descuento = 3;
}

/// `Precios.Pred`: the item's default price; a positive value names the base price.
namespace PrecioPredeterminado {
constexpr int Si = -1;
constexpr int No = 0;
}

/// `Preferencias.Tipo`.
namespace TiposPreferencia {
constexpr int Interruptor = 1;
constexpr int Valor = 2;
}

/// `Usuarios.IdEmpleado`.
namespace RolesUsuario {
constexpr int Usuario = 0;
constexpr int Supervisor = 1;
constexpr int Limitado = 2;
}

/// `Usuarios.Estado`.
namespace EstadosUsuario {
constexpr int Suspendido = 0;
constexpr int Activo = 1;
}

/// `Clientes.Estado`.
namespace EstadosCliente {
constexpr int Bloqueado = 0;
constexpr int Habilitado = 1;
constexpr int CreditoTemporal = 2;
}

/// `Estado` of catalogue rows.
namespace EstadosRegistro {
constexpr int Deshabilitado = 0;
constexpr int Habilitado = 1;
}

/// `Misc.Valor1` (stored as text).
namespace TiposMisc {
constexpr int GastoCuadre = 1;
constexpr int NotaVenta = 2;
}

/// `Emisores.TipoE`.
namespace TiposEmisor {
constexpr int Ninguno = 0; ///< the row 0 that documents without an issuer point to
constexpr int Banco = 1;
}

/// `DetalleComision.TipoC`.
namespace TiposComision {
constexpr int Fija = 0;
constexpr int Porcentaje = 1;
}

/// `Gastos.Tipo`.
namespace TiposGasto {
constexpr int Operacionales = 0;
constexpr int Personales = 1;
constexpr int Otros = 2;
}

/// `Imagenes.Tipo`.
namespace TiposImagen {
constexpr int OrdenServicio = 3;
}

/// `Campos.Identidad`.
namespace IdentidadesCampo {
constexpr int Cliente = 1;
}

/// `Cuentas.Moneda`: 0 local currency, any other value dollars.
namespace Monedas {
constexpr int Local = 0;
}

/// `Pagos.IdPago`: the payment kinds the program relies on.
namespace FormasPago {
constexpr int Efectivo = 1;
constexpr int Transferencia = 2;
constexpr int Cheque = 3;
constexpr int NotaCreditoBanco = 4;
constexpr int Deposito = 5;
constexpr int NotaCredito = 6;
constexpr int Credito = 7;
constexpr int Tarjeta = 8;
}

/// Rows every database starts with.
namespace Iniciales {
constexpr int Administrador = 1;  ///< `Usuarios.IdUsuario`
constexpr int LoteGeneral = 1;    ///< `Lotes.IdLote`
constexpr int DocumentoVenta = 1; ///< `DocumentosRg.IdDocRg`
constexpr int SinDocumento = 0;   ///< `DocPago.IdDocPago` of lines without a document
constexpr int DocPagoReservado = 1;
constexpr int SinEmisor = 0;      ///< `Emisores.IdEmisor`
constexpr int ConsumidorFinal = 1; ///< `Clientes.IdCliente`
constexpr int TipoClienteGeneral = 1;
constexpr int EstadoOrdenSInicial = 0; ///< `EstadosOrdenS.IdEstado`
}

} // namespace zelbo::codigos
