#pragma once
// Fixture of every database test: a fresh database on SQLite and, when ZELBO_TEST_PG names a
// server, on PostgreSQL too (a schema of its own per test, or a database of its own when it
// starts from a model). Under CI a missing server fails.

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
    /// Set before SetUp: the test's database starts as a copy of one this function filled once
    /// for this test program (a file on SQLite, a database of the server on PostgreSQL), so
    /// that every test does not build the same tables again.
    void (*plantilla_)() = nullptr;

private:
    QTemporaryDir dir_;
    zelbo::DatosConexion servidor_; ///< PostgreSQL: the server's own database, as ZELBO_TEST_PG names it
    QString baseCopiada_;           ///< PostgreSQL: the test's own copy of the model, dropped afterwards
};

std::string nombreMotor(const ::testing::TestParamInfo<zelbo::Motor>& info);

} // namespace prueba

#define ZELBO_INSTANCIAR_BD(Suite)                                                                \
    INSTANTIATE_TEST_SUITE_P(Bases, Suite,                                                        \
                             ::testing::Values(zelbo::Motor::SQLite, zelbo::Motor::PostgreSQL), \
                             ::prueba::nombreMotor)
