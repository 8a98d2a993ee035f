#include "purchasing/CargaCompra.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "posting/PosteoSql.h"

#include <QSqlQuery>
#include <cmath>

namespace zelbo::compras {

QVector<PiezaEnvio> DesglosarEnvio(int idMovPV, QStringList *avisos) {
  struct Linea {
    int idProducto;
    double cantidad;
  };
  QVector<Linea> lineas;
  QSqlQuery q = EjecutarSql(
      QStringLiteral("SELECT IdProducto, Cantidad FROM DetalleMovPVenta WHERE "
                     "IdMovPV = ? ORDER BY IdDetMovPV"),
      {idMovPV});
  while (q.next())
    lineas.append({q.value(0).toInt(), q.value(1).toDouble()});
  auto avisar = [avisos](const QString &t) {
    if (avisos)
      avisos->append(t);
  };
  QVector<PiezaEnvio> piezas;
  for (const Linea &l : lineas) {
    const QVariant ub = ValorSql(
        QStringLiteral("SELECT UBase FROM Productos WHERE IdProducto = ?"),
        {l.idProducto});
    const double uBase = ub.toDouble();
    if (!ub.isValid() || uBase <= 0) {
      avisar(QStringLiteral(
                 "El producto %1 no tiene unidad de costo: no se cargó.")
                 .arg(l.idProducto));
      continue;
    }
    double resto = std::round(l.cantidad);
    const double enteras = std::floor(resto / uBase);
    resto -= enteras * uBase;
    int indicePropio = -1;
    if (enteras > 0) {
      indicePropio = piezas.size();
      piezas.append({l.idProducto, 0, enteras});
    }
    QSqlQuery d = EjecutarSql(
        QStringLiteral(
            "SELECT IdDerivado, Cantidad FROM Derivados WHERE IdProducto = ? "
            "ORDER BY Cantidad DESC, IdDerivado"),
        {l.idProducto});
    while (resto > 0 && d.next()) {
      const double p = d.value(1).toDouble();
      if (p <= 0) {
        avisar(
            QStringLiteral("La presentación %1 no tiene unidades: no se usó.")
                .arg(d.value(0).toInt()));
        continue;
      }
      const double n = std::floor(resto / p);
      if (n <= 0)
        continue;
      piezas.append({l.idProducto, d.value(0).toInt(), n});
      resto -= n * p;
    }
    if (resto > 0) {
      const double fraccion = resto / uBase;
      if (indicePropio >= 0)
        piezas[indicePropio].cantidad += fraccion;
      else
        piezas.append({l.idProducto, 0, fraccion});
    }
  }
  return piezas;
}

bool LeerCompraGuardada(int idCompra, CompraGuardada &c) {
  c = CompraGuardada();
  c.idCompra = idCompra;
  // The purchase-lines view is a union over every purchase; the lines of one
  // are read from their tables, with the same rules (a live purchase, a
  // presentation's size as its units).
  QSqlQuery &q = posteo::Preparada(
      QStringLiteral(
          "SELECT d.IdProducto, d.IdDerivado, d.Cantidad, d.Monto, "
          "CASE WHEN d.IdDerivado = 0 THEN p.UBase ELSE der.Cantidad END, "
          "p.IdTipo, "
          "c.IdProveedor, v.Proveedor, c.NDoc, c.Fecha, c.Descuento, c.IdMov, "
          "c.IdDocRg, "
          "c.Valor1, c.TC FROM DetalleCompra d "
          "INNER JOIN Compras c ON c.IdCompra = d.IdCompra "
          "INNER JOIN DocumentosRg r ON r.IdDocRg = c.IdDocRg "
          "INNER JOIN Productos p ON p.IdProducto = d.IdProducto "
          "INNER JOIN Proveedores v ON v.IdProveedor = c.IdProveedor "
          "LEFT JOIN Derivados der ON der.IdDerivado = d.IdDerivado "
          "WHERE d.IdCompra = ? AND c.Estado IN (1, 3) "
          "AND (d.IdDerivado = 0 OR der.IdDerivado IS NOT NULL) ORDER BY "
          "d.IdDetalleC"),
      {idCompra});
  while (q.next()) {
    if (c.lineas.isEmpty()) {
      c.idProveedor = q.value(6).toInt();
      c.proveedor = q.value(7).toString();
      c.nDoc = q.value(8).toLongLong();
      c.fecha = LeerFecha(q.value(9));
      c.descuento = Dinero::desdeVariant(q.value(10));
      c.idMov = q.value(11).toInt();
      c.idDocRg = q.value(12).toInt();
      c.notas = q.value(13);
      c.tc = q.value(14);
    }
    CompraGuardada::Linea l;
    l.idProducto = q.value(0).toInt();
    l.idDerivado = q.value(1).toInt();
    l.cantidad = q.value(2).toDouble();
    l.monto = Dinero::desdeVariant(q.value(3));
    l.uBase = q.value(4).toDouble();
    l.combo = l.idDerivado == 0 && q.value(5).toInt() == 3;
    c.lineas.append(l);
  }
  if (c.lineas.isEmpty())
    return false;

  // Each part of the posting is read by its own key, with statements kept
  // prepared: a probe through the general view of a movement's tables took
  // PostgreSQL half a second.
  {
    // The cheques have payables of their own, each settled by its collection
    // entry: the credit part is the payable no such entry matches.
    QSqlQuery &p = posteo::Preparada(
        QStringLiteral("SELECT FechaV FROM CuentasP WHERE IdMov = ? AND "
                       "Descrip IS NULL AND IdCuenta NOT IN "
                       "(SELECT IdCuenta FROM AbonosP WHERE IdMov = ? AND "
                       "TipoM = 4) ORDER BY IdCuenta"),
        {c.idMov, c.idMov});
    if (p.next()) {
      c.credito = true;
      c.fechaV = LeerFecha(p.value(0));
    }
    p.finish();
  }
  {
    QSqlQuery &m = posteo::Preparada(
        QStringLiteral("SELECT Fecha, IdPVenta FROM MovPVenta WHERE IdMov = ? "
                       "ORDER BY IdMovPV"),
        {c.idMov});
    if (m.next()) {
      c.ingreso = true;
      c.fechaIngreso = LeerFecha(m.value(0));
      c.idPVenta = m.value(1).toInt();
    }
    m.finish();
  }
  {
    QSqlQuery &m = posteo::Preparada(
        QStringLiteral(
            "SELECT MovCuentas.IdCuenta, MovCuentas.Fecha, DocPago.NDoc, "
            "DetalleMovCuenta.Monto, "
            "MovCuentas.Descripcion, COALESCE(Cuentas.Moneda, 0) FROM "
            "MovCuentas "
            "INNER JOIN DetalleMovCuenta ON MovCuentas.IdMovCuenta = "
            "DetalleMovCuenta.IdMovCuenta "
            "LEFT JOIN DocPago ON DocPago.IdDocPago = "
            "DetalleMovCuenta.IdDocPago "
            "LEFT JOIN Cuentas ON Cuentas.IdCuenta = MovCuentas.IdCuenta "
            "WHERE MovCuentas.IdMov = ? ORDER BY MovCuentas.IdMovCuenta, "
            "DetalleMovCuenta.IdDetMovCuenta"),
        {c.idMov});
    while (m.next()) {
      c.cheques.append(
          {m.value(0).toInt(), LeerFecha(m.value(1)), m.value(2).toLongLong(),
           Dinero::desdeVariant(m.value(3)).aVariant(), c.proveedor,
           NotaCheque(m.value(4).toString(), c.proveedor)});
      c.monedaCheques.append(m.value(5).toInt());
    }
  }
  {
    QSqlQuery &m = posteo::Preparada(
        QStringLiteral("SELECT MovCaja.IdCaja, MovCaja.Fecha, MovCaja.NDoc, "
                       "DetalleMovCaja.Monto, MovCaja.IdDocRg, "
                       "MovCaja.Motivo FROM MovCaja INNER JOIN DetalleMovCaja "
                       "ON MovCaja.IdMovCaja = DetalleMovCaja.IdMovCaja "
                       "WHERE MovCaja.IdMov = ? ORDER BY MovCaja.IdMovCaja, "
                       "DetalleMovCaja.IdDetMovCaja"),
        {c.idMov});
    while (m.next())
      c.efectivo.append({m.value(0).toInt(), LeerFecha(m.value(1)),
                         m.value(2).toLongLong(),
                         Dinero::desdeVariant(m.value(3)).aVariant(),
                         m.value(4).toInt(), m.value(5).toString()});
  }
  {
    QSqlQuery &m = posteo::Preparada(
        QStringLiteral(
            "SELECT MovNtCredito.IdNtCredito, NotasCredito.NDoc, "
            "MovNtCredito.Monto FROM MovNtCredito "
            "INNER JOIN NotasCredito ON MovNtCredito.IdNtCredito = "
            "NotasCredito.IdDoc "
            "WHERE MovNtCredito.IdMov = ? ORDER BY MovNtCredito.IdMovNC"),
        {c.idMov});
    while (m.next())
      c.notasCredito.append({m.value(0).toInt(), m.value(1).toLongLong(),
                             Dinero::desdeVariant(m.value(2)).aVariant()});
  }
  return true;
}

QString NotaCheque(const QString &descripcion, const QString &proveedor) {
  QString nota = descripcion;
  const int i = proveedor.isEmpty() ? -1 : nota.indexOf(proveedor);
  if (i >= 0)
    nota.remove(i, proveedor.size());
  return nota.trimmed();
}

} // namespace zelbo::compras
