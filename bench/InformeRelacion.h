#pragma once
// Console output plus, per database, one benchmark's time over its plain counterpart's.

#include <QMap>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace zelbo::bench {

class InformeRelacion : public benchmark::ConsoleReporter {
public:
    /// `medido` and `plano` are benchmark names with "%1" for the database; `texto` heads the line.
    InformeRelacion(QString medido, QString plano, QString texto)
        : medido_(std::move(medido)), plano_(std::move(plano)), texto_(std::move(texto))
    {
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred) tiempos_[QString::fromStdString(r.benchmark_name())] = r.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const char* motor : {"SQLite", "PostgreSQL"}) {
            const double medido = tiempos_.value(medido_.arg(QLatin1String(motor)));
            const double plano = tiempos_.value(plano_.arg(QLatin1String(motor)));
            if (medido > 0 && plano > 0)
                std::printf("%s: %s = %.2fx (target <= 3x)\n", motor, qPrintable(texto_), medido / plano);
        }
    }

private:
    QString medido_, plano_, texto_;
    QMap<QString, double> tiempos_;
};

} // namespace zelbo::bench
