// Another station for the stock-issue race tests, in a process of its own: connects, says
// "listo", waits for a line on its input so that every station starts at once, then posts
// `vueltas` issues of `cantidad` units of product 10 at point 1 and quits. Stations 2 and 3 add
// a line of 1 unit of product 20, after product 10's line and before it respectively.
//
//   estacion_egresos sqlite <file> <station> <rounds> <quantity>
//   estacion_egresos pg <libpq string> <schema> <station> <rounds> <quantity>

#include "core/Globales.h"
#include "posting/PosteoExistencias.h"
#include "schema/Codigos.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>
#include <exception>

using namespace zelbo;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList a = app.arguments().mid(1);
    DatosConexion datos;
    if (a.value(0) == QLatin1String("sqlite")) {
        datos.motor = Motor::SQLite;
        datos.archivo = a.value(1);
        a = a.mid(2);
    } else {
        datos = DatosConexion::desdeCadenaPg(a.value(1));
        datos.esquema = a.value(2);
        a = a.mid(3);
    }
    const int estacion = a.value(0).toInt(), vueltas = a.value(1).toInt();
    const double cantidad = a.value(2).toDouble();
    try {
        AbrirConexion(datos);
        sgIdUsuario = 1;
        std::fputs("listo\n", stdout);
        std::fflush(stdout);
        char linea[8];
        if (!std::fgets(linea, sizeof linea, stdin)) return 2;
        for (int v = 0; v < vueltas; ++v) {
            existencias::PosteoExistencias p;
            const int idMov = p.AbrirMovimiento(QStringLiteral("4"), QStringLiteral("Salida"));
            const int idMovPV = p.AbrirEncabezado(idMov, 1, codigos::TiposMovimiento::Egreso, 1, 0, QDate::currentDate(),
                                                  QStringLiteral("Salida"));
            p.TomarExistencias({1}, {10, 20});
            existencias::LineaEgreso uno, otro;
            uno.idMovPV = otro.idMovPV = idMovPV;
            uno.idProducto = 10;
            uno.cantidad = cantidad;
            otro.idProducto = 20;
            otro.cantidad = 1;
            if (estacion == 3) p.EgresarRepartido(otro);
            p.EgresarRepartido(uno);
            if (estacion == 2) p.EgresarRepartido(otro);
            p.Confirmar();
        }
        CerrarConexion();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "estacion %d: %s\n", estacion, e.what());
        return 1;
    }
    return 0;
}
