#pragma once
// Fixture of every database test: a fresh database on SQLite and, when ZELBO_TEST_PG names a
// server, on PostgreSQL too. Under CI a missing server fails.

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
    /// An empty database: a file of its own on SQLite, a schema of its own on PostgreSQL.
    void SetUp() override { abrirBase(false); }
    void TearDown() override;

    /// Opens the test's fresh database. With the schema it holds what CrearBaseDatos makes (the
    /// whole schema, the views and the initial rows), copied from a template that the first test
    /// of this build of the program made with CrearBaseDatos: a file on SQLite, a database of
    /// its own on PostgreSQL.
    void abrirBase(bool conEsquema);

    bool esSqlite() const { return GetParam() == zelbo::Motor::SQLite; }
    /// Folder for files of the test (removed afterwards).
    QString carpeta() const { return dir_.path(); }
    /// Opens the shared connection again on the same database (a restart).
    void reabrir();

    zelbo::DatosConexion datos_;

private:
    QTemporaryDir dir_;
    QString esquemaPropio_; ///< PostgreSQL: the test's schema in the server's database, or
    QString basePropia_;    ///< the test's own database; either is dropped afterwards
};

std::string nombreMotor(const ::testing::TestParamInfo<zelbo::Motor>& info);

/// Closes the connection on which the tests' databases were made (at the end of the program).
void CerrarServidorPruebas();

} // namespace prueba

#define ZELBO_INSTANCIAR_BD(Suite)                                                                \
    INSTANTIATE_TEST_SUITE_P(Bases, Suite,                                                        \
                             ::testing::Values(zelbo::Motor::SQLite, zelbo::Motor::PostgreSQL), \
                             ::prueba::nombreMotor)
