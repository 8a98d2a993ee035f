#pragma once
// A document's number as a posting's request carries it: nothing typed (the posting proposes or
// takes the next) or what the user typed, as typed. The posting reads it itself, so a bad text
// is refused where the number would be stored, never taken for "nothing typed".

#include "core/NumeroDocumento.h"

#include <QVariant>

namespace zelbo {

class NumeroTecleado {
public:
    NumeroTecleado() = default;
    /// A number the program itself carries (a proposal, a loaded document's number): 0 is none.
    NumeroTecleado(qint64 n) : texto_(n == 0 ? QString() : QString::number(n)) {}
    /// What a number box holds: blank is nothing typed; anything else is the user's, good or bad.
    static NumeroTecleado DeTexto(const QString& texto);
    /// What a data dialog hands back: a text is its box's, as `DeTexto`; a number is the
    /// program's own, 0 none.
    static NumeroTecleado DeValor(const QVariant& valor);

    bool Vacio() const { return texto_.trimmed().isEmpty(); }
    /// The number, 0 when nothing was typed; a typed text that is no whole number from 1 to
    /// `kNumeroDocumentoMaximo` is refused (`posteo::Rechazar`), before anything is stored.
    qint64 Numero() const;
    /// The same, without refusing: nothing for a bad text, 0 for nothing typed.
    std::optional<qint64> Leido() const;
    const QString& Texto() const { return texto_; }

private:
    QString texto_;
};

} // namespace zelbo
