#pragma once
// Lists a screen fills from catalogue tables (document types, registers, families...) stay
// current while the screen stays open: whoever changes a catalogue says so once it is stored,
// and every list that follows that table reads it again, keeping the entry chosen.

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;

namespace zelbo {

/// Tells the lists that follow `tabla` that its rows changed; call it after the commit.
void AvisarCambioCatalogo(const QString& tabla);

/// Keeps `lista` current: `llenar` (the screen's own filling of it) runs again when one of
/// `tablas` changes, at once while the list's window is shown, else when it is next shown. The
/// entry chosen before stays chosen when it is still there; when the list ends on another entry
/// the screen hears of it as of a user's choice (`activated`).
void SeguirCatalogo(QComboBox* lista, const QStringList& tablas, std::function<void()> llenar);

} // namespace zelbo
