/*
 * Backs the bank screens' drop-downs, where each entry shows a text and carries its key as item
 * data, and reads the balances of an account. LlenarCombo loads the entries, and IdElegido and
 * ElegirId translate between what is shown and the key. Key 0 stands for nothing chosen.
 */
#include "accounts/ListasBanco.h"

#include "core/Conexion.h"

#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>

namespace zelbo {

QPushButton* BotonBanco(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    b->setAutoDefault(false);
    return b;
}

QComboBox* ListaDatos(QWidget* padre, const char* nombre)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QLatin1String(nombre));
    c->setEditable(true);
    // Typed text never becomes an entry, so the entries are those the query gave, each with its
    // key.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

void LlenarCombo(QComboBox* c, const QString& sql, const QVariantList& valores)
{
    // Slots are not called while the list is half filled, nor told of the refill afterwards.
    const QSignalBlocker b(c);
    c->clear();
    QSqlQuery q = EjecutarSql(sql, valores);
    while (q.next()) c->addItem(q.value(1).toString(), q.value(0));
    // Qt selects the first entry added to an empty list; this takes that choice back.
    c->setCurrentIndex(-1);
}

int IdElegido(const QComboBox* c)
{
    const QString texto = c->currentText();
    if (texto.trimmed().isEmpty()) return 0;
    // Goes by the text and not the current index, which may still point to an earlier choice while
    // the user types.
    const int i = c->findText(texto, Qt::MatchExactly);
    return i < 0 ? 0 : c->itemData(i).toInt();
}

void ElegirId(QComboBox* c, int id)
{
    const int i = c->findData(id);
    c->setCurrentIndex(i);
    // Without leftover text, IdElegido reads 0 after an unknown key.
    if (i < 0 && c->isEditable()) c->setEditText(QString());
}

QString SqlCuentas(int espacios)
{
    return QStringLiteral("SELECT IdCuenta, Nombre || '") + QString(espacios, QLatin1Char(' '))
        + QStringLiteral("' || Numero AS Cuenta, Balance, Moneda FROM Cuentas ORDER BY IdCuenta");
}

void LlenarCuentas(QComboBox* c)
{
    // Must be read before the refill, which empties the list.
    const int elegida = IdElegido(c);
    LlenarCombo(c, SqlCuentas());
    if (c->count() > 0) {
        const int i = c->findData(elegida);
        // The blocker of LlenarCombo is gone by now, so this choice does emit its signals.
        c->setCurrentIndex(i >= 0 ? i : 0);
    }
}

QString FormatoMonedaCuenta(int moneda)
{
    return moneda == 0 ? QStringLiteral("Q ###,###,##0.00") : QStringLiteral("$ ###,###,##0.00");
}

BalancesCuenta LeerBalances(int idCuenta)
{
    BalancesCuenta b;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Balance, Moneda FROM Cuentas WHERE IdCuenta = ?"), {idCuenta});
    if (q.next()) {
        b.disponible = Dinero::desdeVariant(q.value(0)).redondeado(4);
        b.moneda = q.value(1).toInt();
    }
    b.compensacion = Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT SUM(Monto) FROM VWCheques WHERE IdOrigen = ? AND Origen = 2 "
                                                                  "AND IdEmisor <> 0 AND IdEmisor <> 1 AND Estado = 1"),
                                                   {idCuenta}))
                         .redondeado(4);
    return b;
}

Dinero MontoDeTexto(const QString& texto, bool* enRango)
{
    static const QRegularExpression ajeno(QStringLiteral("[^0-9.\\-]"));
    if (enRango) *enRango = true;
    try {
        return Dinero::desdeTexto(QString(texto).remove(ajeno));
    } catch (const ErrorMonto&) {
        if (!enRango) throw;
        *enRango = false;
        // Here 0 also stands for a failure, so a caller passing enRango has to look at the flag.
        return {};
    }
}

} // namespace zelbo
