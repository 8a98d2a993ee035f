#include "support/BaseDatosPrueba.h"

#include <QRandomGenerator>
#include <QSqlQuery>

namespace prueba {

std::string nombreMotor(const ::testing::TestParamInfo<zelbo::Motor>& info)
{
    return info.param == zelbo::Motor::SQLite ? "SQLite" : "PostgreSQL";
}

void PruebaBD::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    if (GetParam() == zelbo::Motor::SQLite) {
        datos_ = zelbo::DatosConexion{};
        datos_.motor = zelbo::Motor::SQLite;
        datos_.archivo = dir_.filePath(QStringLiteral("Zelbo7.sqlite"));
    } else {
        const QByteArray cadena = qgetenv("ZELBO_TEST_PG");
        if (cadena.isEmpty()) {
            if (!qgetenv("CI").isEmpty()) FAIL() << "ZELBO_TEST_PG is not set under CI";
            GTEST_SKIP() << "ZELBO_TEST_PG not set";
        }
        datos_ = zelbo::DatosConexion::desdeCadenaPg(QString::fromLocal8Bit(cadena));
        datos_.esquema = QStringLiteral("t_%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        zelbo::DatosConexion base = datos_;
        base.esquema.clear();
        try {
            zelbo::AbrirConexion(base);
            zelbo::EjecutarSql(QStringLiteral("CREATE SCHEMA ") + datos_.esquema);
        } catch (const zelbo::ErrorBaseDatos& e) {
            FAIL() << "PostgreSQL: " << e.what();
        }
    }
    try {
        zelbo::AbrirConexion(datos_);
    } catch (const zelbo::ErrorBaseDatos& e) {
        FAIL() << e.what();
    }
}

void PruebaBD::reabrir()
{
    zelbo::CerrarConexion();
    zelbo::AbrirConexion(datos_);
}

void PruebaBD::TearDown()
{
    if (datos_.motor == zelbo::Motor::PostgreSQL && !datos_.esquema.isEmpty()) {
        try {
            zelbo::DatosConexion base = datos_;
            base.esquema.clear();
            zelbo::AbrirConexion(base);
            zelbo::EjecutarSql(QStringLiteral("DROP SCHEMA IF EXISTS ") + datos_.esquema + QStringLiteral(" CASCADE"));
        } catch (...) {
        }
    }
    zelbo::CerrarConexion();
}

} // namespace prueba
