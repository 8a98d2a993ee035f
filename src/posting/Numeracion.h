#pragma once
// Document numbers: every numbered posting takes its number here, inside its own transaction,
// so that two stations never store the same number and a counter never moves back.

#include "posting/PosteoSql.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace zelbo {

class Numeracion {
public:
    /// Stored rows that show a number as used.
    enum Sondeo : unsigned {
        Ventas = 1,                 ///< live sales of the document
        RecibosCaja = 2,            ///< cash movements of the document
        EncabezadosExistencias = 4, ///< stock headers of the document, but an annulled sale's
        ComprasProveedor = 8,       ///< live purchases of the document from `idProveedor`
        OrdenesServicio = 16,       ///< service orders of the document, whatever their state
        AbonosProveedor = 32,       ///< supplier payments of the document, annulled ones included
        AbonosCliente = 64,         ///< client payments of the document
    };
    /// Every table a document's number can be stored in, whoever stores it: one writer of a
    /// document never gives a number another kind of writer of the same document already gave.
    /// A purchase carries its supplier's number, probed apart (`ComprasProveedor`).
    static constexpr unsigned Serie = Ventas | RecibosCaja | EncabezadosExistencias | OrdenesServicio | AbonosProveedor | AbonosCliente;

    struct Modo {
        bool tomarSiguiente = true; ///< a used number takes the next free one; false refuses
        QString mensajeUsado;       ///< the refusal's text
        bool avanzarSiempre = false; ///< false: the counter moves only while `NAuto` is on
        unsigned sondeos = Serie;
        int idProveedor = 0;
        /// Rows of this movement written with the number it proposes before the claim (a sale's
        /// header and stock header): the probes pass over them.
        int idMovPropio = 0;
        /// The proposal was found used before the claim (`Usado` with the document and mode):
        /// a stored number stays taken, so under the counter's lock only the number the claim
        /// moves to is probed. Only with `tomarSiguiente`.
        bool propuestoUsado = false;
    };

    /// Claims the counter row of `idDocRg`, which holds off every other station numbering the
    /// same document until this transaction ends. Must run inside an open `Transaccion`.
    Numeracion(int idDocRg, Modo modo);

    /// The stored counter: the number the next document of the type will carry.
    qint64 Contador() const { return contador_; }
    /// The type numbers itself (`NAuto`): no number needs typing, the posting takes the next.
    bool Automatico() const { return nAuto_; }
    /// The same, read without a claim, for a screen deciding whether to ask for a number.
    static bool Automatico(int idDocRg);
    /// True when one of the probed tables already holds `numero`.
    bool Usado(qint64 numero) const;
    /// The same probe without a claim: what another station stores meanwhile is not seen.
    static bool Usado(int idDocRg, const Modo& modo, qint64 numero);
    /// `Usado` for a proposal about to be claimed (`Modo::propuestoUsado`): past the document's
    /// highest number marked it reads no table, so a number this transaction stored and has yet
    /// to mark is left to the claim's own probe. PostgreSQL keeps one plan for it, where it
    /// planned the bare probe anew at every sale.
    static bool UsadoAntesDeTomar(int idDocRg, const Modo& modo, qint64 numero);
    /// Who holds `numero`, for a refusal: "Lo tiene "Abono de Cliente Ana López" del
    /// 17/12/2026." (the operation that stored it and its date); empty when nobody does.
    static QString Tenedor(int idDocRg, const Modo& modo, qint64 numero);
    /// `mensaje` with, on a line of its own, who holds `numero`: every refusal of a taken
    /// number says it so.
    static QString MensajeUsado(const QString& mensaje, int idDocRg, const Modo& modo, qint64 numero);
    /// The statement `Usado` sends (empty when the mode probes nothing): every table of the
    /// mode at once.
    static posteo::Sentencia SentenciaSondeo(int idDocRg, const Modo& modo, qint64 numero);
    /// The number a screen shows before the posting, read without a claim: the counter (at
    /// least 1) when no probed table holds it, else one past the highest number they hold.
    static qint64 Propuesta(int idDocRg, const Modo& modo);
    /// The number to store: `propuesto` (the counter, at least 1, when 0 or below) when free; else
    /// the first free one from the counter up when every posting moves the counter, from
    /// `propuesto` up when none does; throws the caller's message when a used number that was
    /// proposed is refused (a counter found used always moves on). Advances the
    /// counter to max(counter, number + 1) as the mode says.
    qint64 Tomar(qint64 propuesto);
    /// Writes that move the posting's rows from the number they carry (`de`: `propuesto` at
    /// first) to `a`; nothing when no row needs it.
    using Renumeracion = std::function<std::vector<posteo::Sentencia>(qint64 de, qint64 a)>;
    /// `Tomar` for a posting whose rows are written before the claim: each number tried goes
    /// out with the counter's move and the rows' renumbering, in one round trip where the
    /// database allows, since every station numbering the document waits while this one tries.
    qint64 Tomar(qint64 propuesto, const Renumeracion& renumerar);
    /// The number `Tomar` would store, the counter left as it is.
    qint64 Elegir(qint64 propuesto) const;
    /// Moves the counter past `usado` as the mode says; it never moves back. The writes `junto`
    /// go with it, in the same round trip where the database allows.
    void Avanzar(qint64 usado, std::vector<posteo::Sentencia> junto = {});

private:
    /// The number to try after `usado`; throws the caller's message when `propuesto` is refused.
    qint64 siguiente(qint64 usado, qint64 propuesto) const;
    /// Adds the counter's move past `usado` to `junto`, as the mode says, or else marks `usado` stored.
    void avance(qint64 usado, std::vector<posteo::Sentencia>& junto);
    /// The probe of `numero` under the claim: the series' tables only when a number as high was stored.
    posteo::Sentencia sondeoBajoContador(qint64 numero) const;
    /// The probe of `numero` that reads the series' tables only when the document's mark reaches it.
    static posteo::Sentencia sondeoMarcado(int idDocRg, const Modo& modo, qint64 numero);

    int idDocRg_;
    Modo modo_;
    qint64 contador_ = 0;
    bool nAuto_ = false;
};

/// What a screen proposed for a document's number, so that its save can tell the system's
/// proposal from a number the user typed: taken meanwhile, a proposal of a self-numbering type
/// moves on to the next free number (`Modo::tomarSiguiente`); a typed number is refused.
struct PropuestaNumero {
    int idDocRg = 0;
    qint64 numero = 0;
    /// Remembers `n` as what the screen shows for `idDoc`, and returns it.
    qint64 Poner(int idDoc, qint64 n)
    {
        idDocRg = idDoc;
        numero = n;
        return n;
    }
    /// The user typed in the number's box: whatever it holds now is his, even the same digits.
    void Editado() { idDocRg = 0; }
    /// True when `n` of `idDoc` is the proposal left as shown and the type numbers itself.
    bool Es(int idDoc, qint64 n) const;
};

/// After the commit: "La Factura se guardó con el No. 13: el No. 12 ya lo había tomado otro
/// documento." for a document (`quien`, its article included) stored under `guardado` in place of
/// the `mostrado` its screen showed. Empty when they agree or nothing was shown. The taker is
/// not named: another window of this station takes a number as another station does.
QString AvisoNumeroTomado(const QString& quien, qint64 mostrado, qint64 guardado);
/// "Lo tiene "Compra a ..." del 17/12/2026.": the operation `idMov` that holds a number, or
/// `clase` ("una venta") when no logged operation does.
QString TextoTenedor(int idMov, const QString& clase);
/// A document type's name with its article: "La Factura", "El Recibo".
QString ConArticulo(const QString& documento);

} // namespace zelbo
