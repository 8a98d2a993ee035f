// Storing, saving and concluding service orders, and the data-column definitions they use.

#include "TallerPrueba.h"
#include "posting/PosteoSql.h"
#include "workshop/DatosTaller.h"
#include "workshop/OrdenServicio.h"
#include "support/OtraEstacion.h"

using namespace zelbo;
using namespace zelbo::taller;

namespace {

class OrdenesServicio : public prueba::PruebaTaller {};

std::string mensajeDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ErrorBaseDatos& e) {
        return e.descripcion.toStdString();
    }
    return {};
}

// One store writes the log row, the order's sixteen columns, its lines (services as 2, parts as
// 1), a data row per list and text cell (none for the picture) and the next number.
TEST_P(OrdenesServicio, NuevaOrdenGuardaTodoJunto)
{
    OrdenServicio o = orden();
    const int id = NuevaOrden(o);
    EXPECT_EQ(o.nDoc.Numero(), 100);
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("0| |Orden de Servicio No. 100")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdOrdenServicio, IdCliente, IdDocRg, NDoc, IdMov, IdVenta, IdMovPV, Problema, Observaciones, "
                                   "Valor1, Valor2, Fecha, FechaE, Estado, EstadoInterno, IdPVenta FROM OrdenesServicio")),
              QStringList{QStringLiteral("%1|10|10|100|%2|0|0|No enciende|Sin cargador|||2026-03-02|2026-03-03|1|0|5")
                              .arg(id)
                              .arg(entero(QStringLiteral("SELECT MAX(IdMov) FROM Movimientos")))});
    EXPECT_EQ(lineas(id), QStringList({QStringLiteral("301|1|0|urgente|2|0"), QStringLiteral("100|2|0||1|200")}));
    EXPECT_EQ(datos(id), QStringList({QStringLiteral("1|1|2||1"), QStringLiteral("1|0|3|X-1|1")}));
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 10")), 101);
}

// A number another order of the type holds is refused and nothing is kept; a lower typed number
// is stored as typed but never moves the counter back.
TEST_P(OrdenesServicio, NumeroUsadoYContador)
{
    OrdenServicio a = orden(120);
    NuevaOrden(a);
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 10")), 121);
    OrdenServicio b = orden(50);
    NuevaOrden(b);
    EXPECT_EQ(b.nDoc.Numero(), 50);
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 10")), 121);
    OrdenServicio c = orden(120);
    EXPECT_EQ(mensajeDe([&] { NuevaOrden(c); }),
              (QStringLiteral("El Número de Documento Ya Existe\rLo tiene %1.")
                   .arg(posteo::DescripcionMovimiento(entero(QStringLiteral("SELECT IdMov FROM OrdenesServicio WHERE NDoc = 120"))))
                   .toStdString()));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM OrdenesServicio")), 2);
    EXPECT_EQ(bitacora().size(), 2);
}

// A failure anywhere in the store leaves nothing behind, not even the log row or the counter.
TEST_P(OrdenesServicio, FallaNoDejaNada)
{
    sql(QStringLiteral("DROP TABLE Tr_DetalleDatos"));
    OrdenServicio o = orden();
    EXPECT_THROW(NuevaOrden(o), ErrorBaseDatos);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM OrdenesServicio")), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM ServiciosOrdenS")), 0);
    EXPECT_EQ(bitacora(), QStringList());
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 10")), 100);
}

// Another station that stores the same number first wins: a typed number is refused, not
// doubled; the screen's proposal moves on to the next free number.
TEST_P(OrdenesServicio, DosEstacionesMismoNumero)
{
    for (const bool propuesto : {false, true}) {
        SCOPED_TRACE(propuesto ? "propuesto" : "tecleado");
        sql(QStringLiteral("DELETE FROM OrdenesServicio"));
        sql(QStringLiteral("UPDATE DocumentosRg SET NDoc = 100 WHERE IdDocRg = 10"));
        OrdenServicio o = orden(100);
        o.numeroPropuesto = propuesto;
        const std::string falla = prueba::GanaOtraEstacion(
            datos_,
            {QStringLiteral("UPDATE DocumentosRg SET NDoc = 101 WHERE IdDocRg = 10"),
             QStringLiteral("INSERT INTO OrdenesServicio (IdOrdenServicio, IdCliente, IdDocRg, NDoc, IdMov, IdVenta, IdMovPV, Estado, "
                            "EstadoInterno, IdPVenta) VALUES (77, 11, 10, 100, 0, 0, 0, 1, 0, 5)")},
            [&] { EXPECT_EQ(mensajeDe([&] { NuevaOrden(o); }), propuesto ? "" : "El Número de Documento Ya Existe\rLo tiene una orden de servicio."); });
        EXPECT_EQ(falla, "");
        EXPECT_EQ(filas(QStringLiteral("SELECT NDoc FROM OrdenesServicio ORDER BY NDoc")),
                  propuesto ? QStringList({QStringLiteral("100"), QStringLiteral("101")}) : QStringList{QStringLiteral("100")});
        EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 10")), propuesto ? 102 : 101);
    }
    OrdenServicio o = orden();
    NuevaOrden(o);
    EXPECT_EQ(o.nDoc.Numero(), 102);
}

// Saving a loaded order: the header always; lines and data only when changed; parts that the
// order's movement brought are never written back as pending; a conclusion closes it once.
TEST_P(OrdenesServicio, GuardarYConcluir)
{
    OrdenServicio o = orden();
    const int id = NuevaOrden(o);
    sql(QStringLiteral("UPDATE OrdenesServicio SET IdMovPV = 9 WHERE IdOrdenServicio = ?"), {id});
    o.problema = QStringLiteral("Pantalla rota");
    o.fechaE = QDate(2026, 3, 9);
    o.servicios = {{302, 3, 1, QString()}};
    // Two of Agua Six moved already; nothing of it waits any more. One Café still waits.
    o.repuestos = {{100, 200, 0, QString()}, {101, 0, 1, QStringLiteral("caja")}};
    CambiosOrden sin;
    sin.idMovPV = 9;
    EXPECT_EQ(GuardarOrden(id, o, sin), 1);
    EXPECT_EQ(filas(QStringLiteral("SELECT Problema, FechaE, Estado FROM OrdenesServicio")), QStringList{QStringLiteral("Pantalla rota|2026-03-09|1")});
    EXPECT_EQ(lineas(id), QStringList({QStringLiteral("301|1|0|urgente|2|0"), QStringLiteral("100|2|0||1|200")}));

    CambiosOrden con = sin;
    con.lineas = true;
    con.cambio = 1;
    GuardarOrden(id, o, con, true);
    EXPECT_EQ(lineas(id), QStringList({QStringLiteral("302|3|1||2|0"), QStringLiteral("101|1|0|caja|1|0")}));
    EXPECT_EQ(datos(id).size(), 2);
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM OrdenesServicio")), 4);
    EXPECT_EQ(mensajeDe([&] { GuardarOrden(id, o, con); }), "La Orden ya fue concluida.");
    // The conclusion writes no log row.
    EXPECT_EQ(bitacora().size(), 1);
}

// A transfer stored since the order was loaded changed its pending parts: the save is refused.
TEST_P(OrdenesServicio, TraspasoEntreCargaYGuardado)
{
    OrdenServicio o = orden();
    const int id = NuevaOrden(o);
    sql(QStringLiteral("UPDATE OrdenesServicio SET IdMovPV = 9 WHERE IdOrdenServicio = ?"), {id});
    CambiosOrden c;
    c.lineas = true;
    EXPECT_EQ(mensajeDe([&] { GuardarOrden(id, o, c); }), "La orden cambió en otra estación: cárguela de nuevo.");
    EXPECT_EQ(lineas(id).size(), 2);
}

// Two stations loaded the order: the first adds a service and saves; the second, saving a note
// from its older copy, is refused instead of dropping that service.
TEST_P(OrdenesServicio, DosEstacionesGuardanUnaOrden)
{
    OrdenServicio o = orden();
    const int id = NuevaOrden(o);
    OrdenServicio a = o, b = o;
    a.servicios.push_back({302, 1, 0, QString()});
    CambiosOrden ca;
    ca.lineas = true;
    EXPECT_EQ(GuardarOrden(id, a, ca), 1);
    b.observaciones = QStringLiteral("Llamar antes");
    EXPECT_EQ(mensajeDe([&] { GuardarOrden(id, b, CambiosOrden{}); }), "La orden cambió en otra estación: cárguela de nuevo.");
    EXPECT_EQ(lineas(id), QStringList({QStringLiteral("301|1|0|urgente|2|0"), QStringLiteral("302|1|0||2|0"), QStringLiteral("100|2|0||1|200")}));
    EXPECT_EQ(texto(QStringLiteral("SELECT Observaciones FROM OrdenesServicio WHERE IdOrdenServicio = ?"), {id}), o.observaciones.trimmed());
}

// A list column gives its hidden key field and its name; a column named "Id…" hides too.
TEST_P(OrdenesServicio, SeccionesYCampos)
{
    sql(QStringLiteral("INSERT INTO Tr_Datos (IdDato, Descripcion, Clase, Tipo, Ancho, Posicion, IdPadre) VALUES (5, 'IdInterno', 1, 2, 0, 4, 1)"));
    const QVector<SeccionDatos> s = LeerSecciones();
    ASSERT_EQ(s.size(), 1);
    QStringList campos;
    for (const CampoDato& c : CamposSeccion(s.at(0)))
        campos << QStringLiteral("%1:%2:%3").arg(c.nombre).arg(c.idDato).arg(c.oculto ? QStringLiteral("oculto") : QString());
    EXPECT_EQ(campos, QStringList({QStringLiteral("IdMarca:0:oculto"), QStringLiteral("Marca:2:"), QStringLiteral("Serie:3:"),
                                   QStringLiteral("Diagrama:4:"), QStringLiteral("IdInterno:5:oculto")}));
    EXPECT_EQ(NombreTipoDato(1) + NombreTipoDato(2) + NombreTipoDato(3) + NombreTipoDato(7), QStringLiteral("ListadoTextoImagen"));
}

// Design changes: a new column is text, 150 wide, at the given place; removing one takes its
// values and list entries along, so the next column, which reuses its key, starts clean; a
// width changes only its own column even when another section has a column of that name.
TEST_P(OrdenesServicio, CambiosDeColumnas)
{
    sql(QStringLiteral("INSERT INTO Tr_Datos (IdDato, Descripcion, Clase, Tipo, Ancho, Posicion, IdPadre) VALUES "
                       "(6, 'Accesorios', 1, 0, 0, 2, 0), (7, 'Marca', 1, 1, 40, 1, 6)"));
    OrdenServicio o = orden();
    NuevaOrden(o);
    const int id = AgregarColumna(1, QStringLiteral("Color"), 6);
    EXPECT_EQ(id, 8);
    EXPECT_EQ(filas(QStringLiteral("SELECT Descripcion, Clase, Tipo, Ancho, Posicion, IdPadre FROM Tr_Datos WHERE IdDato = 8")),
              QStringList{QStringLiteral("Color|1|2|150|6|1")});
    GuardarAncho(2, 77);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDato, Ancho FROM Tr_Datos WHERE Descripcion = 'Marca' ORDER BY IdDato")),
              QStringList({QStringLiteral("2|77"), QStringLiteral("7|40")}));
    ModificarColumna(8, QStringLiteral("Tono"), 1);
    EXPECT_EQ(texto(QStringLiteral("SELECT Descripcion || Tipo FROM Tr_Datos WHERE IdDato = 8")), QStringLiteral("Tono1"));
    SuprimirColumna(2);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tr_Datos WHERE IdDato = 2")), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tr_DetalleDatos WHERE IdDato = 2")), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tr_Descripcion WHERE IdDato = 2")), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tr_DetalleDatos WHERE IdDato = 3")), 1);
    GuardarPosiciones({{3, 0}, {0, 1}, {4, 2}});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDato, Posicion FROM Tr_Datos WHERE IdPadre = 1 ORDER BY IdDato")),
              QStringList({QStringLiteral("3|0"), QStringLiteral("4|2"), QStringLiteral("8|6")}));
}

ZELBO_INSTANCIAR_BD(OrdenesServicio);

} // namespace
