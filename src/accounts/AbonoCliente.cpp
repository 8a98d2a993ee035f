#include "accounts/AbonoCliente.h"

#include "core/Preferencias.h"

namespace zelbo {

AbonoCliente::AbonoCliente(QVector<abonos::CuentaAbono> cuentas, bool todo) : cuentas_(std::move(cuentas)), todo_(todo) {}

bool AbonoCliente::CalcularTotalAbono()
{
    stDocsAbono.clear();
    mensaje.clear();
    cyAbono = Dinero();
    if (cuentas_.isEmpty()) return false;
    QStringList docs;
    bool alguna = false;
    for (const abonos::CuentaAbono& c : cuentas_) {
        if (!todo_ && !c.seleccion) continue;
        alguna = true;
        // Right after loading, the screen's balance less what is in collection is this sum.
        cyAbono += c.saldo - c.enCobro;
        docs << c.documento + QStringLiteral(" No.") + c.nDoc;
    }
    if (!alguna) {
        mensaje = QStringLiteral("Selecciones una cuenta antes de abonar");
        return false;
    }
    stDocsAbono = docs.join(QStringLiteral(", "));
    // Accounts were chosen but collection covers them: a balance of 500 with 500 in collection
    // leaves 0. `stDocsAbono` stays filled on this refusal.
    if (!(cyAbono > Dinero())) {
        mensaje = QStringLiteral("Imposible abonar, el cliente ") + QChar(13) + QStringLiteral(" tiene documentos En cobro");
        return false;
    }
    return true;
}

abonos::PagoCuentas AbonoCliente::Pago(int idMov, const QString& cliente, const QDate& fecha, int idDocRg, qint64 nDoc, Dinero recibido,
                                       Dinero totalPref, const QVector<abonos::MedioAbono>& documentos) const
{
    abonos::PagoCuentas p;
    p.idMov = idMov;
    p.cliente = cliente;
    p.fecha = fecha;
    p.idDocRg = idDocRg;
    p.nDoc = nDoc;
    p.recibido = recibido;
    p.todo = todo_;
    p.docsEnCobro = blDocsEnCobro;
    p.etiquetaConsignacion = stEtiquetaConsignacion;
    p.cuentas = cuentas_;
    // 300 received with 200 in documents puts 100 of cash first; with nothing left over, no cash
    // entry is added.
    if (recibido - totalPref > Dinero()) p.medios.append({recibido - totalPref, 1});
    p.medios += documentos;
    return p;
}

} // namespace zelbo
