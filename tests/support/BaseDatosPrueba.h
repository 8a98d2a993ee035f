#pragma once
// Fixture of every database test: a fresh database on SQLite and, when ZELBO_TEST_PG names a
// server, on PostgreSQL too (a schema of its own per test). Under CI a missing server fails.

#include "core/Conexion.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace zelbo {
inline void PrintTo(Motor m, std::ostream* os) { *os << (m == Motor::SQLite ? "SQLite" : "PostgreSQL"); }
}

namespace prueba {

class PruebaBD : public ::testing::TestWithParam<zelbo::Motor> {
protected:
    void SetUp() override;
    void TearDown() override;

    bool esSqlite() const { return GetParam() == zelbo::Motor::SQLite; }
    /// Folder for files of the test (removed afterwards).
    QString carpeta() const { return dir_.path(); }
    /// Opens the shared connection again on the same database (a restart).
    void reabrir();

    zelbo::DatosConexion datos_;

private:
    QTemporaryDir dir_;
};

std::string nombreMotor(const ::testing::TestParamInfo<zelbo::Motor>& info);

} // namespace prueba

#define ZELBO_INSTANCIAR_BD(Suite)                                                                \
    INSTANTIATE_TEST_SUITE_P(Bases, Suite,                                                        \
                             ::testing::Values(zelbo::Motor::SQLite, zelbo::Motor::PostgreSQL), \
                             ::prueba::nombreMotor)
