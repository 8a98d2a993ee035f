#include "stock/TraspasosPantalla.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "ui/ImpresionPlantilla.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QSqlQuery>

namespace zelbo::traspasos {

void LlenarLista(QComboBox* c, const QString& sql, const QString& recordado)
{
    const QSignalBlocker b(c);
    c->clear();
    QSqlQuery q = EjecutarSql(sql);
    while (q.next()) c->addItem(q.value(1).toString(), q.value(0).toInt());
    const int i = c->findData(recordado.toInt());
    c->setCurrentIndex(i >= 0 ? i : (c->count() ? 0 : -1));
}

QString SqlPuntos()
{
    return blTaller ? QStringLiteral("SELECT IdPVenta, PVenta FROM PVentas WHERE TipoPv > 0 AND Estado = 1 ORDER BY IdPVenta")
                    : QStringLiteral("SELECT IdPVenta, PVenta FROM PVentas WHERE TipoPv > 0 AND TipoPv <> 3 AND Estado = 1 ORDER BY IdPVenta");
}

QString TextoExistenciaLote(int idPVenta, int idProducto, int idLote, double unidades)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Existencia, Ubicacion FROM ExistenciaPVenta WHERE IdPVenta = ? AND IdProducto = ? "
                                             "AND IdLote = ? AND IdDerivadoDet = 0"),
                              {idPVenta, idProducto, idLote});
    if (!q.next()) return {};
    const double existencia = q.value(0).toDouble();
    return QStringLiteral("Existencia: ") + QString::number(Truncar(unidades > 0 ? existencia / unidades : existencia))
        + QStringLiteral("\r\nUbicación: ") + q.value(1).toString();
}

void ListarPresentaciones(ListaEmergente* lista, int idProducto)
{
    QVector<QStringList> filas;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDerivado, Derivado, Cantidad FROM Derivados WHERE IdProducto = ? ORDER BY Cantidad"),
                              {idProducto});
    while (q.next()) filas.append({q.value(0).toString(), q.value(1).toString(), TextoValor(q.value(2))});
    lista->llenar({QStringLiteral("IdDerivado"), QStringLiteral("Derivado"), QStringLiteral("Cantidad")}, filas, {0, 167, 100});
}

void MostrarSobreCelda(GridLineas* grid, QLineEdit* caja, const QString& texto)
{
    const QRect r = grid->visualRect(grid->currentIndex());
    caja->setText(texto);
    caja->setGeometry(QRect(grid->viewport()->mapTo(caja->parentWidget(), r.topLeft()), QSize(230, 24)));
    caja->show();
    caja->raise();
    caja->setFocus();
}

void MostrarPresentaciones(GridLineas* grid, ListaEmergente* lista)
{
    const QRect r = grid->visualRect(grid->currentIndex());
    lista->move(grid->viewport()->mapTo(lista->parentWidget(), r.bottomLeft()));
    lista->show();
    lista->raise();
    lista->setFocus();
}

Impresion LeerImpresion(const QString& subclave, QCheckBox* chkQuib)
{
    Impresion i{LeerRegistro(QStringLiteral("Quib"), 3, subclave), LeerRegistro(QStringLiteral("Port"), 3, subclave),
                LeerRegistro(QStringLiteral("Printer"), 3, subclave)};
    if (!i.archivo.isEmpty() && !QFileInfo(i.archivo).isFile()) i.archivo.clear();
    chkQuib->setText(i.archivo.isEmpty() ? QString() : QFileInfo(i.archivo).fileName());
    chkQuib->setChecked(!chkQuib->text().isEmpty());
    return i;
}

void ImprimirOElegir(QWidget* pantalla, Impresion& i, QCheckBox* chkQuib, const QString& subclave, const std::function<QString()>& elegir)
{
    if (!i.archivo.isEmpty() && chkQuib->isChecked()) {
        QString archivo = i.archivo;
        QString impresora = i.impresora;
        QString papel;
        ImprimirPlantilla(1, pantalla, archivo, 1, 1, impresora, QString(), papel);
        return;
    }
    const QString elegido = elegir ? elegir() : QString();
    if (elegido.isEmpty()) return;
    if (QFileInfo(elegido).isFile() && elegido.endsWith(QStringLiteral(".qib"), Qt::CaseInsensitive)) {
        i.archivo = elegido;
        chkQuib->setText(QFileInfo(elegido).fileName());
        chkQuib->setChecked(true);
    } else {
        MostrarMensaje(QStringLiteral("Archivo no válido"), Estilo::Critico, QStringLiteral("Error"));
    }
    const QPrinterInfo predeterminada = QPrinterInfo::defaultPrinter();
    if (!predeterminada.isNull()) i.impresora = i.puerto = predeterminada.printerName();
    GuardarRegistro(QStringLiteral("Quib"), i.archivo, 3, subclave);
    GuardarRegistro(QStringLiteral("Port"), i.puerto, 3, subclave);
    GuardarRegistro(QStringLiteral("Printer"), i.impresora, 3, subclave);
}

} // namespace zelbo::traspasos
