#pragma once
// What a document's number may be, read the same by every number box and every posting.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace zelbo {

/// The highest document number: the one every screen and report carries (a sale's number is read
/// back as a 32-bit integer on PostgreSQL).
inline constexpr qint64 kNumeroDocumentoMaximo = 2147483647;

/// The number `texto` holds: digits only (leading zeros and surrounding spaces allowed), from 1 to
/// `kNumeroDocumentoMaximo`; nothing for anything else, blank included.
std::optional<qint64> LeerNumeroDocumento(const QString& texto);
/// Why `texto` is no document number.
QString TextoNumeroInvalido(const QString& texto);

} // namespace zelbo
