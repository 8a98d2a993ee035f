/*
 * Turns the texts typed in the filter cells into typed conditions. ArmarFiltro walks cells and
 * columns in step and lets the column's type decide how a text is read; numeric columns go through
 * condicionNumerica. A text that cannot be read adds no condition, so it does not narrow the list.
 */
#include "search/FiltroLista.h"

#include "core/Conversion.h"

namespace zelbo::lista {

namespace {

bool numero(const QString& t, double& d)
{
    bool ok = false;
    d = t.trimmed().toDouble(&ok);
    return ok;
}

bool condicionNumerica(const QString& f, CondicionFiltro& c)
{
    using Op = CondicionFiltro::Op;
    double d = 0;
    if (numero(f, d)) {
        c.op = Op::Igual;
        c.valor = d;
        return true;
    }
    // Two-character operators come first: taken as <, the text <=5 would leave =5, which is no
    // number.
    static const std::pair<const char*, Op> operadores[] = {
        {"<=", Op::MenorIgual}, {">=", Op::MayorIgual}, {"<>", Op::Distinto}, {"<", Op::Menor}, {">", Op::Mayor}};
    for (const auto& [texto, op] : operadores) {
        const QString s = QString::fromLatin1(texto);
        if (!f.startsWith(s) || f.size() <= s.size()) continue;
        // A comparison whose operand is not a number cannot be applied: it adds nothing.
        if (!numero(f.mid(s.size()), d)) return false;
        c.op = op;
        c.valor = d;
        return true;
    }
    return false;
}

} // namespace

std::vector<CondicionFiltro> ArmarFiltro(const QStringList& celdas, const std::vector<Columna>& columnas)
{
    std::vector<CondicionFiltro> r;
    const int n = std::min<int>(int(celdas.size()), int(columnas.size()));
    for (int i = 0; i < n; ++i) {
        const QString& f = celdas.at(i);
        if (f.trimmed().isEmpty()) continue;
        CondicionFiltro c;
        c.columna = i;
        switch (columnas[size_t(i)].tipo) {
        case TipoCampo::Entero:
        case TipoCampo::Numero:
            if (condicionNumerica(f, c)) r.push_back(c);
            break;
        case TipoCampo::Fecha: {
            const QDate d = FechaDesdeTexto(f.trimmed());
            if (d.isValid()) {
                c.op = CondicionFiltro::Op::Igual;
                c.valor = QDateTime(d, QTime(0, 0));
                r.push_back(c);
            }
            break;
        }
        case TipoCampo::Texto:
            c.op = CondicionFiltro::Op::Contiene;
            // Kept as typed, outer blanks included; only a cell of nothing but blanks is skipped
            // above.
            c.valor = f;
            r.push_back(c);
            break;
        case TipoCampo::Otro:
            break;
        }
    }
    return r;
}

} // namespace zelbo::lista
