/*
 * Keeps one replaceable function per dialog and routes the screens' requests to them. The
 * Registrar functions fill the slots; the entry points prepare the shared globals byLlamada or
 * lnIdsExtra where a dialog needs them, call the slot and turn its answer into the caller's
 * results. An empty slot gives the same answer as a cancel. The data dialogs work on a copy of the
 * caller's list, so a refusal leaves that list alone.
 */
#include "ui/EntradasDialogo.h"

#include "core/Conversion.h"
#include "ui/Dialogos.h"
#include "core/Globales.h"
#include "core/mdlPrincipal.h"

#include <QHash>
#include <QLineEdit>

namespace zelbo {

namespace {

struct Registradas {
    FuncionBuscarEnLista lista;
    FuncionBuscarCliente cliente;
    FuncionAutorizarAcceso autorizar;
    FuncionDialogoDatos cheque;
    FuncionDialogoDatos egreso;
    FuncionImprimirCheque imprimirCheque;
    QHash<int, FuncionElegirNotaCredito> notaCredito; ///< by kind of note
    FuncionNotaCreditoProveedor notaCreditoProveedor;
};

Registradas& registradas()
{
    static Registradas r;
    return r;
}

// A screen that no folder has registered yet: say so, and answer as a cancel would.
void noDisponible(const QString& que)
{
    MostrarMensaje(QStringLiteral("El diálogo de %1 no está disponible.").arg(que), Estilo::Exclamacion,
                   QStringLiteral("Palvek"));
}

// Common path of the cheque and cash-withdrawal dialogs; `que` only names the dialog in the
// message shown when `f` is empty.
bool dialogoDatos(const FuncionDialogoDatos& f, const QString& que, QVariantList& Datos)
{
    // Opened as a data dialog, before the dialog is first touched.
    byLlamada = 0;
    if (!f) {
        noDisponible(que);
        return false;
    }
    // The copy only grows: a list of two elements gets four null ones, while a list of eight goes
    // in whole, so the optional elements past the sixth reach the dialog.
    QVariantList copia = Datos;
    while (copia.size() < 6) copia << QVariant();
    if (!f(copia)) return false; // the caller's data stays as it was
    Datos = copia;
    return true;
}

} // namespace

void RegistrarBuscarEnLista(FuncionBuscarEnLista f) { registradas().lista = std::move(f); }
void RegistrarBuscarCliente(FuncionBuscarCliente f) { registradas().cliente = std::move(f); }
void RegistrarAutorizarAcceso(FuncionAutorizarAcceso f) { registradas().autorizar = std::move(f); }
void RegistrarDialogoCheque(FuncionDialogoDatos f) { registradas().cheque = std::move(f); }
void RegistrarDialogoEgresoCaja(FuncionDialogoDatos f) { registradas().egreso = std::move(f); }
void RegistrarImprimirCheque(FuncionImprimirCheque f) { registradas().imprimirCheque = std::move(f); }
void RegistrarElegirNotaCredito(int tipo, FuncionElegirNotaCredito f)
{
    // An empty function is removed rather than stored, so the kind reads as unregistered.
    if (f) registradas().notaCredito.insert(tipo, std::move(f));
    else registradas().notaCredito.remove(tipo);
}

bool ElegirNotaCredito(int tipo, const QString& monto, const QString& razon, NotaCreditoElegida& nota)
{
    // value() gives an empty function for a kind without an entry. The copy stays callable even if
    // the hash changes while the chooser is open.
    const FuncionElegirNotaCredito f = registradas().notaCredito.value(tipo);
    if (!f) {
        noDisponible(QStringLiteral("notas de crédito"));
        return false;
    }
    return f(tipo, monto, razon, nota);
}
void RegistrarNotaCreditoProveedor(FuncionNotaCreditoProveedor f) { registradas().notaCreditoProveedor = std::move(f); }

QString BuscarEnLista(quint8 byTB, int& Id, QString& stTexto, QList<int>& Ids)
{
    // Done before the list opens, since the list writes here; zeros left over mean it filled
    // nothing. With Ids empty, lnIdsExtra keeps its earlier contents.
    if (!Ids.isEmpty()) lnIdsExtra = QList<int>(Ids.size(), 0);
    stTexto = stTexto.trimmed();
    // Set beforehand, so an unregistered list, or one that leaves Id alone, reads as nothing
    // chosen.
    Id = -1;
    QString texto;
    if (const auto& f = registradas().lista) texto = f(byTB, stTexto, Id);
    else noDisponible(QStringLiteral("búsqueda"));
    // value() answers 0 past the end: if the list leaves two columns and Ids has three elements,
    // the third becomes 0.
    for (int i = 0; i < Ids.size(); ++i) Ids[i] = lnIdsExtra.value(i);
    return texto;
}

QString BuscarEnLista(quint8 byTB, int& Id, QString& stTexto)
{
    QList<int> ninguno;
    return BuscarEnLista(byTB, Id, stTexto, ninguno);
}

void BuscarDesdeCaja(QLineEdit* caja, quint8 byTB, int& Id, QString& stTexto)
{
    const QString elegido = BuscarEnLista(byTB, Id, stTexto);
    // Decided by Id and not by the text, so a chosen row with an empty text still empties the box.
    if (Id != -1) caja->setText(elegido);
}

int BuscarClienteVendedor(int linVendedor)
{
    const auto& f = registradas().cliente;
    if (!f) {
        noDisponible(QStringLiteral("clientes"));
        return -1;
    }
    return f(static_cast<qint16>(linVendedor));
}

int BuscarCliente() { return BuscarClienteVendedor(0); }

bool AutorizarAcceso(quint8 byTipo)
{
    // The role is read anew at each call. An empty answer matches no role, not even 0, and goes on
    // to the authorisation dialog.
    const QString rol = mdlPrincipal::ObtenerDato(QStringLiteral("Usuarios"), QStringLiteral("IdEmpleado"),
                                                  QStringLiteral("IdUsuario = ?"), {sgIdUsuario});
    // Only the very role passes without asking; no role ranks above another.
    if (!rol.isEmpty() && qRound(Val(rol)) == byTipo) return true;
    const auto& f = registradas().autorizar;
    if (!f) {
        noDisponible(QStringLiteral("autorización"));
        return false;
    }
    return f(byTipo);
}

bool DialogoCheque(QVariantList& Datos)
{
    return dialogoDatos(registradas().cheque, QStringLiteral("cheques"), Datos);
}

bool DialogoEgresoCaja(QVariantList& Datos)
{
    return dialogoDatos(registradas().egreso, QStringLiteral("egresos de caja"), Datos);
}

bool ImprimirCheque(const QVariantList& Datos)
{
    const auto& f = registradas().imprimirCheque;
    // Shows no message when nothing is registered, unlike the other entry points; the caller can't
    // tell that case from a print that failed.
    return f && f(Datos);
}

bool DialogoNotaCreditoProveedor(int idProveedor, bool todas, const std::function<double(int idDoc)>& usado,
                                 QVariantList& Datos)
{
    // Must precede the call, because the dialog reads it when it loads.
    byLlamada = 0;
    const auto& f = registradas().notaCreditoProveedor;
    if (!f) {
        MostrarMensaje(QStringLiteral("Nota de Crédito no está disponible."), Estilo::Exclamacion, QStringLiteral("Palvek"));
        return false;
    }
    // Padded to three elements so the dialog can index them all; the caller's list is replaced
    // only on acceptance.
    QVariantList copia = Datos;
    while (copia.size() < 3) copia << QVariant();
    if (!f(idProveedor, todas, usado, copia)) return false;
    Datos = copia;
    return true;
}

namespace {
// Kept in its own static, outside Registradas, and likewise created at first use.
FuncionElegirEnvio& elegirEnvio()
{
    static FuncionElegirEnvio f;
    return f;
}
} // namespace

void RegistrarElegirEnvio(FuncionElegirEnvio f) { elegirEnvio() = std::move(f); }

int ElegirEnvio()
{
    if (!elegirEnvio()) {
        noDisponible(QStringLiteral("envíos"));
        return -1;
    }
    return elegirEnvio()();
}

} // namespace zelbo
